/*
 * Generates primitive shapes and merges them, or existing meshes, into one growing vertex and
 * index list that Build turns into a Mesh. Add stores the part's matrix first, then emits
 * unit-size faces through Quad and Triangle, which place each point and compute its normal.
 * AddMesh takes its own matrix and appends directly, keeping the source's normals and shared
 * vertices.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {
constexpr float kTau = glm::two_pi<float>();

// A point on a horizontal circle; growing angles turn from +x towards +z, and the vertex order of
// the round shapes relies on that.
glm::vec3 Ring(float angle, float radius, float y) { return {std::cos(angle) * radius, y, std::sin(angle) * radius}; }
}  // namespace

// The match is exact and case-sensitive; on failure `out` keeps its old value.
bool MeshBuilder::ParseShape(std::string_view name, Shape& out) {
  static constexpr std::pair<std::string_view, Shape> kNames[] = {
      {"box", Shape::Box},       {"cylinder", Shape::Cylinder}, {"cone", Shape::Cone},   {"sphere", Shape::Sphere},
      {"plane", Shape::Plane},   {"torus", Shape::Torus},       {"wedge", Shape::Wedge}, {"disc", Shape::Disc}};
  for (const auto& [n, s] : kNames)
    if (n == name) {
      out = s;
      return true;
    }
  return false;
}

// Each triangle gets three vertices of its own, since sharing them would allow only one normal per
// corner and lose the flat shading.
void MeshBuilder::Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& colour) {
  // Faces are wound so that cross(b - a, c - a) points out of the shape; the placement may
  // mirror, so the winding is taken from the placed points.
  const glm::vec3 pa = glm::vec3(placement_ * glm::vec4(a, 1.0f));
  const glm::vec3 pb = glm::vec3(placement_ * glm::vec4(b, 1.0f));
  const glm::vec3 pc = glm::vec3(placement_ * glm::vec4(c, 1.0f));
  glm::vec3 n = glm::cross(pb - pa, pc - pa);
  const float len = glm::length(n);
  // Also avoids dividing by zero below. A box with y scale 0 loses its four side faces here but
  // keeps top and bottom.
  if (len < 1e-12f) return;  // degenerate after scaling (a flattened part)
  n /= len;
  // A negative determinant means the matrix mirrors, as with scale (-1, 1, 1). The computed normal
  // then points the wrong way, so it is negated and the last two vertices are swapped to keep
  // winding and normal in agreement.
  const bool mirrored = glm::determinant(glm::mat3(placement_)) < 0.0f;
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  if (mirrored) n = -n;
  vertices_.push_back({pa, n, colour});
  vertices_.push_back({mirrored ? pc : pb, n, colour});
  vertices_.push_back({mirrored ? pb : pc, n, colour});
  indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                       const glm::vec4& colour) {
  // Splits along the a-c diagonal, so the corners must be given in order around the edge.
  Triangle(a, b, c, colour);
  Triangle(a, c, d, colour);
}

void MeshBuilder::Add(Shape shape, const glm::mat4& placement, const glm::vec4& colour, int segments) {
  // Triangle reads this member, so it must be set before any face is emitted.
  placement_ = placement;
  // Fewer than 3 sides would enclose no area.
  const int n = std::clamp(segments, 3, 48);
  switch (shape) {
    case Shape::Box: {
      // Unit cube centred on the origin.
      const float h = 0.5f;
      const glm::vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                              {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
      Quad(p[0], p[3], p[2], p[1], colour);  // -z
      Quad(p[4], p[5], p[6], p[7], colour);  // +z
      Quad(p[0], p[4], p[7], p[3], colour);  // -x
      Quad(p[1], p[2], p[6], p[5], colour);  // +x
      Quad(p[3], p[7], p[6], p[2], colour);  // +y
      Quad(p[0], p[1], p[5], p[4], colour);  // -y
      break;
    }
    case Shape::Cylinder:
    case Shape::Cone: {
      // Diameter 1, from y = 0 to y = 1.
      const float top = shape == Shape::Cone ? 0.0f : 0.5f;
      for (int i = 0; i < n; ++i) {
        const float a0 = kTau * static_cast<float>(i) / static_cast<float>(n);
        // The last step ends at a full turn, which closes the ring onto its start.
        const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(n);
        const glm::vec3 b0 = Ring(a0, 0.5f, 0.0f), b1 = Ring(a1, 0.5f, 0.0f);
        const glm::vec3 t0 = Ring(a0, top, 1.0f), t1 = Ring(a1, top, 1.0f);
        if (shape == Shape::Cone) {
          // With top radius 0, t0 and t1 are both the apex, so one triangle per side is enough and
          // no top cap is needed.
          Triangle(b0, t0, b1, colour);
        } else {
          Quad(b0, t0, t1, b1, colour);
          Triangle(glm::vec3(0, 1, 0), t1, t0, colour);
        }
        // The base cap, needed by both cylinder and cone.
        Triangle(glm::vec3(0, 0, 0), b0, b1, colour);
      }
      break;
    }
    case Shape::Sphere: {
      // Diameter 1 around the origin; rings = half the segments, so it stays faceted.
      const int rings = std::max(2, n / 2);
      for (int r = 0; r < rings; ++r) {
        const float p0 = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        const float p1 = glm::pi<float>() * static_cast<float>(r + 1) / static_cast<float>(rings);
        for (int i = 0; i < n; ++i) {
          const float a0 = kTau * static_cast<float>(i) / static_cast<float>(n);
          const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(n);
          const glm::vec3 q00 = Ring(a0, 0.5f * std::sin(p0), 0.5f * std::cos(p0));
          const glm::vec3 q01 = Ring(a1, 0.5f * std::sin(p0), 0.5f * std::cos(p0));
          const glm::vec3 q10 = Ring(a0, 0.5f * std::sin(p1), 0.5f * std::cos(p1));
          const glm::vec3 q11 = Ring(a1, 0.5f * std::sin(p1), 0.5f * std::cos(p1));
          // At the top pole q00 and q01 coincide, and at the bottom q10 and q11 do, so a quad
          // there would include a triangle without area.
          if (r == 0)
            Triangle(q00, q11, q10, colour);
          else if (r == rings - 1)
            Triangle(q00, q01, q10, colour);
          else
            Quad(q00, q01, q11, q10, colour);
        }
      }
      break;
    }
    case Shape::Plane: {
      // Side 1 in x and z, facing up.
      Quad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, colour);
      break;
    }
    case Shape::Disc: {
      for (int i = 0; i < n; ++i) {
        const float a0 = kTau * static_cast<float>(i) / static_cast<float>(n);
        const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(n);
        // The later angle comes first so that the disc faces up; the opposite order, as in the
        // cylinder's base, faces down.
        Triangle(glm::vec3(0), Ring(a1, 0.5f, 0.0f), Ring(a0, 0.5f, 0.0f), colour);
      }
      break;
    }
    case Shape::Torus: {
      // Outer diameter 1 in x and y (a ring standing up, facing z), tube radius 0.1.
      const float major = 0.4f, minor = 0.1f;
      // The tube gets a third of the ring's segments but at least 4: 8 segments give 4, 24 give 8.
      const int tube = std::max(4, n / 3);
      auto at = [&](float u, float v) {
        const float rr = major + minor * std::cos(v);
        return glm::vec3(std::cos(u) * rr, std::sin(u) * rr, minor * std::sin(v));
      };
      for (int i = 0; i < n; ++i) {
        const float u0 = kTau * static_cast<float>(i) / static_cast<float>(n);
        const float u1 = kTau * static_cast<float>(i + 1) / static_cast<float>(n);
        for (int j = 0; j < tube; ++j) {
          const float v0 = kTau * static_cast<float>(j) / static_cast<float>(tube);
          const float v1 = kTau * static_cast<float>(j + 1) / static_cast<float>(tube);
          Quad(at(u0, v0), at(u0, v1), at(u1, v1), at(u1, v0), colour);
        }
      }
      break;
    }
    case Shape::Wedge: {
      // A roof: base 1 × 1 at y = 0, ridge along x at y = 1.
      const glm::vec3 a{-0.5f, 0, -0.5f}, b{0.5f, 0, -0.5f}, c{0.5f, 0, 0.5f}, d{-0.5f, 0, 0.5f};
      const glm::vec3 r0{-0.5f, 1, 0}, r1{0.5f, 1, 0};
      // The two slopes come first, then the triangular gable ends, then the base.
      Quad(a, r0, r1, b, colour);
      Quad(d, c, r1, r0, colour);
      Triangle(a, d, r0, colour);
      Triangle(b, r1, c, colour);
      Quad(a, b, c, d, colour);
      break;
    }
  }
}

void MeshBuilder::AddMesh(const Mesh& mesh, const glm::mat4& placement, const glm::vec4& tint) {
  // The inverse transpose keeps normals perpendicular under uneven scaling. Doubling x turns a
  // normal along (1, 1, 0) into (0.5, 1, 0), still at right angles to the stretched slope (2, -1,
  // 0).
  const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(placement)));
  const bool mirrored = glm::determinant(glm::mat3(placement)) < 0.0f;
  // Taken before the vertices are appended, because the source's indices count from 0 and must be
  // shifted past what is already here.
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  for (const MeshVertex& v : mesh.Vertices()) {
    const glm::vec3 n = normals * v.normal;
    const float len = glm::length(n);
    vertices_.push_back({glm::vec3(placement * glm::vec4(v.position, 1.0f)), len > 0 ? n / len : v.normal, v.color * tint});
  }
  const auto& idx = mesh.Indices();
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    indices_.push_back(base + idx[i]);
    // Mirroring reverses the winding, so two indices are swapped; unlike in Triangle the normals
    // need no negation, as the inverse transpose already carries the mirror.
    indices_.push_back(base + (mirrored ? idx[i + 2] : idx[i + 1]));
    indices_.push_back(base + (mirrored ? idx[i + 1] : idx[i + 2]));
  }
}

std::shared_ptr<const Mesh> MeshBuilder::BlobShadow(int segments) {
  std::vector<MeshVertex> v;
  std::vector<std::uint32_t> idx;
  const int n = std::clamp(segments, 6, 48);
  // Vertex 0 is the centre, 1 to n the inner ring and n + 1 to 2n the rim; the index arithmetic
  // below depends on this order. Alpha runs from 1 through 0.8 to 0.
  v.push_back({glm::vec3(0), glm::vec3(0, 1, 0), glm::vec4(0, 0, 0, 1)});
  // Two rings: solid to 60 % of the radius, then a fade to nothing at the rim.
  for (int ring = 0; ring < 2; ++ring)
    for (int i = 0; i < n; ++i) {
      const float a = kTau * static_cast<float>(i) / static_cast<float>(n);
      v.push_back({Ring(a, ring == 0 ? 0.3f : 0.5f, 0.0f), glm::vec3(0, 1, 0), glm::vec4(0, 0, 0, ring == 0 ? 0.8f : 0.0f)});
    }
  for (int i = 0; i < n; ++i) {
    // The modulo joins the last slice to the first: with n = 20 and i = 19, i0 = 20, i1 = 1, o0 =
    // 40 and o1 = 21.
    const auto i0 = static_cast<std::uint32_t>(1 + i), i1 = static_cast<std::uint32_t>(1 + (i + 1) % n);
    const auto o0 = i0 + static_cast<std::uint32_t>(n), o1 = i1 + static_cast<std::uint32_t>(n);
    idx.insert(idx.end(), {0u, i1, i0});
    idx.insert(idx.end(), {i0, i1, o1});
    idx.insert(idx.end(), {i0, o1, o0});
  }
  return std::make_shared<const Mesh>(std::move(v), std::move(idx));
}

// Copies the lists, so the builder can keep growing and build again; each result is a separate
// mesh with a new id.
std::shared_ptr<const Mesh> MeshBuilder::Build() const { return std::make_shared<const Mesh>(vertices_, indices_); }

}  // namespace engine
