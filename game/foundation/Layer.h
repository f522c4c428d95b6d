#pragma once
// The object layers of the game: what the camera draws in which style, and which trigger volumes
// reach which (the collision matrix is set up once with the scene, see GameHost).
#include <cstdint>

enum class Layer : int {
  Default = 0,
  /// The hero's model.
  Player = 6,
  /// Fragments thrown to be collected; valueless bursts use Hidden.
  Fragment = 10,
  /// Discovery points: reached only by discoverers.
  DiscoveryPoint = 11,
  /// The reach of a zone's light that reveals discovery points.
  Descoverer = 12,
  /// The safe-area disc of a zone, counted by the hero's zone checker.
  Zone = 13,
  ZoneChecker = 14,
  /// Triggers around rooms that notice who comes near.
  ProxyPlayer = 15,
  ProxyEnemy = 16,
  /// Foreshadowed models: drawn greyed and see-through.
  Hidden = 19,
  /// The hero's body.
  Blockee = 24,
  InsidePortal = 27,
};

constexpr int LayerIndex(Layer layer) { return static_cast<int>(layer); }
constexpr std::uint32_t LayerBit(Layer layer) { return 1u << static_cast<unsigned>(layer); }
