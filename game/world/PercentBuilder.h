#pragma once
// Raises a model piece by piece as its structure fills: each piece drops into place with a bounce,
// a puff of dust and a sound, and the pieces still missing are drawn as one transparent ghost.
#include <functional>
#include <memory>

#include "engine/Handle.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/Builder.h"

class PercentBuilder : public Builder {
 public:
  /// Part of the model (as the builder's other parts): its children are the pieces, in build order; the visible object of a piece is its first
  /// child (the piece itself when it has none).
  engine::PartHandle<engine::GameObject> partsParent;
  /// From fill to the fraction of pieces shown; none is the identity.
  std::function<float(float)> percentCurve;
  /// Draws the ghost of the missing pieces (none shows no ghost).
  engine::PartHandle<engine::MeshRenderer> transparentMeshFilter;
  /// Fill of the ghost last built; −1 before the first. Not saved.
  float lastGeneratedPercentage = -1.0f;
  /// Number of pieces shown.
  int endIndex = 0;

  void FillImmediate(float value) override;
  void Fill(float value) override;
  /// Forgets the ghost and the pieces' motions, so the next record starts from nothing.
  void OnDespawn() override;

  int PieceCount() const;
  /// floor(piece count × v), within 0 … piece count.
  int Percent2Index(float v) const;
  /// The visible object of piece `index`, or none.
  engine::GameObject* Piece(int index) const;
  /// Rebuilds the ghost from the pieces at `fromIndex` and after, once every 10 % of progress;
  /// removes it at 1.
  void GenerateTransparentMesh(float percent, int fromIndex);

 private:
  float Shown(float value) const { return percentCurve ? percentCurve(value) : value; }
  void PlacePiece(int index);
  void OnPieceLanded(int index);
  void DestroyGhost();
};
