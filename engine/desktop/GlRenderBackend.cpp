/*
 * Turns lists of draw items and interface batches into OpenGL calls on the current context. The
 * interface program is linked at construction, while the mesh program waits for the first 3D view;
 * a failure in either clears the flag that every drawing and reading path checks. A frame sets its
 * size first, then draws views, then the interface, and may be read back before it closes. Meshes
 * and bitmaps are uploaded on first use and cached by id with a weak reference to their owner, so
 * the periodic purge can tell which GPU copies to free.
 */
#include "engine/desktop/GlRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace engine {

namespace {
// The attribute locations 0 to 2 must match those Upload sets. Normals go through the inverse
// transpose of the model matrix, so they stay perpendicular to the surface under uneven scaling.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(transpose(inverse(uModel))) * aNormal;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uBase;
uniform vec4 uEmission;
uniform vec4 uFresnel;
uniform float uFresnelPower;
uniform float uFill;
uniform float uMinY;
uniform float uMaxY;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform int uRadialMask;
uniform int uMaskCount;
uniform vec4 uMaskPositions[8];
uniform float uMaskRadii[8];
uniform vec4 uEdgeColor;
uniform float uEdgePower;
uniform vec4 uSeeThrough;
out vec4 fragColor;
void main() {
  if (uSeeThrough.a > 0.0) {
    fragColor = uSeeThrough;
    return;
  }
  if (uFill < 1.0 && uMaxY > uMinY && vWorld.y > mix(uMinY, uMaxY, uFill)) discard;
  vec4 c = vColor * uBase;
  float edge = 0.0;
  if (uRadialMask == 1) {
    // Signed distance to the nearest lit circle on the ground (negative inside).
    float d = 1e6;
    for (int i = 0; i < uMaskCount; ++i) d = min(d, distance(vWorld.xz, uMaskPositions[i].xz) - uMaskRadii[i]);
    float inside = 1.0 - smoothstep(-0.3, 0.3, d);
    float grey = dot(c.rgb, vec3(0.3, 0.59, 0.11));
    c.rgb = mix(mix(c.rgb, vec3(grey), 0.6) * 0.4, c.rgb, inside);
    // A soft line along each rim, uEdgePower world units wide.
    if (uEdgePower > 0.0) edge = 0.45 * exp(-abs(d) / uEdgePower);
  }
  vec3 rgb = c.rgb;
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    // Half-Lambert keeps the unlit side readable, as low-poly art wants.
    float d = dot(n, -uLightDir) * 0.5 + 0.5;
    rgb = c.rgb * (uAmbient + uLightColor * d * d);
    if (uFresnelPower > 0.0) {
      vec3 v = normalize(uCamPos - vWorld);
      rgb += uFresnel.rgb * uFresnel.a * pow(1.0 - max(dot(n, v), 0.0), uFresnelPower);
    }
  }
  fragColor = vec4(rgb + uEmission.rgb + uEdgeColor.rgb * uEdgeColor.a * edge, c.a);
}
)";

// Positions are flat, so each batch's uTransform alone takes them to clip space. Locations 0 to 2
// must match the attributes set in the constructor.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uTransform * vec4(aPosition, 0.0, 1.0);
}
)";

// Multiplying by the texel lets the white texture stand for "no texture": the vertex colour then
// comes through unchanged.
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Returns the shader's name, or 0 with `error` set; GL never gives 0 to a real shader, so callers
// can test it as a flag.
unsigned Compile(GLenum type, const char* source, std::string& error) {
  const GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader compile failed: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// The bound texture is sampled linearly and clamped at its edges.
void SetSampling() {
  // Only level 0 is ever uploaded. GL's default minifying filter expects mipmaps and would treat
  // such a texture as incomplete, so this filter has to be set.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Attribute `index` reads `components` floats at `offset` of each vertex of `stride` bytes.
void FloatAttribute(GLuint index, GLint components, std::size_t stride, std::size_t offset) {
  // The vertex array records the buffer bound to GL_ARRAY_BUFFER at this call, so both must be
  // bound beforehand.
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), reinterpret_cast<void*>(offset));
}

// Builds a program from two sources, or returns 0 with `error` holding the compile or link log.
// The fragment shader is not tried once the vertex shader has failed, which keeps the first error.
unsigned Link(const char* vs, const char* fs, std::string& error) {
  const GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  const GLuint f = v ? Compile(GL_FRAGMENT_SHADER, fs, error) : 0;
  if (!v || !f) {
    if (v) glDeleteShader(v);
    return 0;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion here; GL frees them together with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shader link failed: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}
}  // namespace

// `ok_` turns true only at the very end, so an early return leaves the backend refusing to draw,
// with every handle it did not reach still 0.
GlRenderBackend::GlRenderBackend() {
  uiProgram_ = Link(kUiVertex, kUiFragment, error_);
  if (!uiProgram_) return;
  uUiTransform_ = glGetUniformLocation(uiProgram_, "uTransform");
  uUiTexture_ = glGetUniformLocation(uiProgram_, "uTexture");

  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  FloatAttribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
  FloatAttribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv));
  FloatAttribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, color));
  glBindVertexArray(0);

  // Sampled like every other texture (linear, clamped: the same texel for a 1×1 white), so the
  // software rasterizer makes one variant of the interface's shader for both, not one each.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  SetSampling();
  ok_ = true;
}

// Links at most once: a finished program returns at once, and a failure is not retried because
// `ok_` stays false.
bool GlRenderBackend::PrepareViews() {
  if (!ok_) return false;
  if (meshProgram_) return true;
  meshProgram_ = Link(kMeshVertex, kMeshFragment, error_);
  if (!meshProgram_) {
    // This also stops DrawUi and ReadPixels, which test the same flag, even though the interface's
    // own program is fine.
    ok_ = false;
    return false;
  }
  // A uniform the driver has dropped as unused gets location -1, which the glUniform calls
  // silently ignore.
  auto loc = [&](const char* name) { return glGetUniformLocation(meshProgram_, name); };
  uModel_ = loc("uModel");
  uViewProj_ = loc("uViewProj");
  uBase_ = loc("uBase");
  uEmission_ = loc("uEmission");
  uFresnel_ = loc("uFresnel");
  uFresnelPower_ = loc("uFresnelPower");
  uFill_ = loc("uFill");
  uMinY_ = loc("uMinY");
  uMaxY_ = loc("uMaxY");
  uLit_ = loc("uLit");
  uLightDir_ = loc("uLightDir");
  uLightColor_ = loc("uLightColor");
  uAmbient_ = loc("uAmbient");
  uCamPos_ = loc("uCamPos");
  uRadialMask_ = loc("uRadialMask");
  uMaskCount_ = loc("uMaskCount");
  uMaskPositions_ = loc("uMaskPositions");
  uMaskRadii_ = loc("uMaskRadii");
  uEdgeColor_ = loc("uEdgeColor");
  uEdgePower_ = loc("uEdgePower");
  uSeeThrough_ = loc("uSeeThrough");
  return true;
}

// The GL context must still be current here, so the owner has to destroy the backend before the
// context.
GlRenderBackend::~GlRenderBackend() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
  if (white_) glDeleteTextures(1, &white_);
  if (uiVbo_) glDeleteBuffers(1, &uiVbo_);
  if (uiVao_) glDeleteVertexArrays(1, &uiVao_);
  if (meshProgram_) glDeleteProgram(meshProgram_);
  if (uiProgram_) glDeleteProgram(uiProgram_);
}

// Returns the cached GPU copy or makes it. Vertices are uploaded only once per id, so later
// changes to a mesh under the same id would not reach the GPU. The returned reference stays valid
// while other meshes are added, as map nodes do not move.
const GlRenderBackend::GpuMesh& GlRenderBackend::Upload(const std::shared_ptr<const Mesh>& mesh) {
  auto it = meshes_.find(mesh->Id());
  if (it != meshes_.end()) return it->second;
  GpuMesh g;
  g.owner = mesh;
  g.count = static_cast<int>(mesh->Indices().size());
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Vertices().size() * sizeof(MeshVertex)), mesh->Vertices().data(),
               GL_STATIC_DRAW);
  // The index buffer binding belongs to the bound vertex array, which is why DrawItems later binds
  // only `vao`.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(std::uint32_t)), mesh->Indices().data(),
               GL_STATIC_DRAW);
  FloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
  FloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
  FloatAttribute(2, 4, sizeof(MeshVertex), offsetof(MeshVertex, color));
  glBindVertexArray(0);
  return meshes_.emplace(mesh->Id(), g).first->second;
}

// Gives the texture name for a bitmap, falling back to the white one when it is null or has no
// area. The fallback is returned without being bound, so the caller binds the result itself.
unsigned GlRenderBackend::Texture(const std::shared_ptr<const Bitmap>& bitmap) {
  if (!bitmap || bitmap->Width() <= 0 || bitmap->Height() <= 0) return white_;
  GpuTexture& t = textures_[bitmap->Id()];
  if (!t.id) {
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    SetSampling();
    t.owner = bitmap;
  }
  glBindTexture(GL_TEXTURE_2D, t.id);
  // A changed version respecifies the whole image, so a bitmap that was resized is handled as
  // well.
  if (t.version != bitmap->Version()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap->Width(), bitmap->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, bitmap->Data());
    t.version = bitmap->Version();
  }
  return t.id;
}

void GlRenderBackend::BeginFrame(int width, int height) {
  // Clamping to at least 1 keeps the viewport and the later read-back from having an empty size,
  // for instance with a minimised window.
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
  glViewport(0, 0, width_, height_);
  // The scissor box also limits glClear, so one left on would keep the views from clearing the
  // whole target.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);  // the view mirrors z, and low-poly parts are cheap to draw both ways
}

// Expects the mesh program in use with the view's uniforms already set; only the values that
// differ per item are sent here.
void GlRenderBackend::DrawItems(Items begin, Items end, bool silhouettes) {
  const glm::vec4 none(0.0f);
  for (Items it = begin; it != end; ++it) {
    const DrawItem& item = *it;
    if (!item.mesh || item.mesh->Indices().empty()) continue;
    const GpuMesh& g = Upload(item.mesh);
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniform4fv(uBase_, 1, glm::value_ptr(item.baseColor));
    glUniform4fv(uEmission_, 1, glm::value_ptr(item.emission));
    glUniform4fv(uFresnel_, 1, glm::value_ptr(item.fresnelColor));
    glUniform1f(uFresnelPower_, item.fresnelPower);
    glUniform1f(uFill_, item.fill);
    glUniform1f(uMinY_, item.minY);
    glUniform1f(uMaxY_, item.maxY);
    glUniform1i(uLit_, item.lit ? 1 : 0);
    glUniform1i(uRadialMask_, item.radialMask ? 1 : 0);
    glUniform4fv(uEdgeColor_, 1, glm::value_ptr(item.edgeColor));
    glUniform1f(uEdgePower_, item.edgePower);
    // Uniforms persist between draws, so the normal pass must send alpha 0 to switch the flat
    // colour off again.
    glUniform4fv(uSeeThrough_, 1, glm::value_ptr(silhouettes ? item.seeThrough : none));
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
  }
}

void GlRenderBackend::DrawView(const ViewSetup& view, const std::vector<DrawItem>& opaque, const std::vector<DrawItem>& transparent) {
  if (!PrepareViews()) return;
  // glClear respects the depth mask, so depth writes must be on or the depth buffer would keep its
  // old contents.
  glDepthMask(GL_TRUE);
  if (view.clearColorBuffer) {
    glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, view.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // The colours already drawn stay, and with fresh depth this view lands on top of them whatever
    // their distance.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glUseProgram(meshProgram_);
  const glm::mat4 vp = view.projection * view.view;
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(vp));
  glUniform3fv(uLightDir_, 1, glm::value_ptr(view.lightDirection));
  glUniform3fv(uLightColor_, 1, glm::value_ptr(view.lightColor));
  glUniform3fv(uAmbient_, 1, glm::value_ptr(view.ambientColor));
  glUniform3fv(uCamPos_, 1, glm::value_ptr(view.cameraPosition));
  // Positions and radii are paired by index, so the shorter list decides: 3 positions with 2 radii
  // give 2 masks.
  const auto masks = static_cast<GLsizei>(std::min(view.maskPositions.size(), view.maskRadii.size()));
  glUniform1i(uMaskCount_, masks);
  if (masks > 0) {
    glUniform4fv(uMaskPositions_, masks, glm::value_ptr(view.maskPositions[0]));
    glUniform1fv(uMaskRadii_, masks, view.maskRadii.data());
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // The items that show through come last: the rest first, then their silhouettes where the rest
  // hides them (all of them before any is drawn, so none hides another's), then the items.
  const auto firstSeeThrough = std::find_if(opaque.begin(), opaque.end(), [](const DrawItem& i) { return i.seeThrough.a > 0.0f; });
  // When no item shows through, the iterator is the end and this call draws the whole opaque list.
  DrawItems(opaque.begin(), firstSeeThrough);
  if (firstSeeThrough != opaque.end()) {
    glEnable(GL_BLEND);
    // Alpha has its own factors so that blending over an opaque target leaves it opaque: 0.5 over
    // 1 gives 0.5 + 1 × 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // With the test reversed, a fragment passes only where something nearer is already in the
    // depth buffer.
    glDepthFunc(GL_GREATER);
    DrawItems(firstSeeThrough, opaque.end(), true);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DrawItems(firstSeeThrough, opaque.end());
  }
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent items are still hidden by opaque ones but do not hide each other, so they blend in
  // the order the list gives.
  glDepthMask(GL_FALSE);
  DrawItems(transparent.begin(), transparent.end());
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

// All batches share one vertex upload and are drawn in list order, later ones over earlier ones.
// Depth testing is off, so that order alone decides what covers what.
void GlRenderBackend::DrawUi(const UiDrawList& list) {
  if (!ok_ || list.batches.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(uiProgram_);
  glUniform1i(uUiTexture_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)), list.vertices.data(), GL_STREAM_DRAW);
  for (const UiBatch& b : list.batches) {
    if (b.clipped) {
      glEnable(GL_SCISSOR_TEST);
      // GL rejects a negative width or height and would keep the previous box; clamping to 0 makes
      // an empty clip hide the batch instead. The box is in pixels from the lower left corner.
      glScissor(b.clip.x, b.clip.y, b.clip.z > 0 ? b.clip.z : 0, b.clip.w > 0 ? b.clip.w : 0);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // Texture may itself bind and upload, and it runs before this bind, so the batch's own texture
    // is the one left bound.
    glBindTexture(GL_TEXTURE_2D, Texture(b.texture));
    glUniformMatrix4fv(uUiTransform_, 1, GL_FALSE, glm::value_ptr(b.transform));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex), static_cast<GLsizei>(b.vertexCount));
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

namespace {
// Frees the GPU copies whose owners are gone.
template <class Map, class Free>
void PurgeExpired(Map& map, const Free& free) {
  // erase returns the entry after the removed one, so the iterator advances by itself only when an
  // entry is kept.
  for (auto it = map.begin(); it != map.end();) {
    if (it->second.owner.expired()) {
      free(it->second);
      it = map.erase(it);
    } else {
      ++it;
    }
  }
}
}  // namespace

void GlRenderBackend::Purge() {
  PurgeExpired(meshes_, [](GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  });
  PurgeExpired(textures_, [](GpuTexture& t) { glDeleteTextures(1, &t.id); });
}

// The count is of calls, not time, so purging comes at the 60th, 120th and so on, and its pace
// follows the frame rate.
void GlRenderBackend::EndFrame() {
  // GPU copies of meshes and bitmaps whose owners are gone are freed once a second or so.
  if (++frame_ % 60 == 0) Purge();
}

// Copies the picture at the size given to the last BeginFrame. Call it before the window presents,
// since the back buffer's contents are undefined after a swap.
bool GlRenderBackend::ReadPixels(Bitmap& out) {
  if (!ok_) return false;
  out.Resize(width_, height_);
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL rows run from the bottom; bitmaps from the top.
  std::uint8_t* dst = out.MutableData();
  const std::size_t stride = static_cast<std::size_t>(width_) * 4;
  // With a height of 3, output row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
  for (int y = 0; y < height_; ++y)
    std::copy_n(rows.data() + static_cast<std::size_t>(height_ - 1 - y) * stride, stride, dst + static_cast<std::size_t>(y) * stride);
  // Every fourth byte from index 3 is alpha; setting it to 255 makes the image opaque whatever
  // clearing and blending left there.
  for (std::size_t i = 3; i < rows.size(); i += 4) dst[i] = 255;
  return true;
}

}  // namespace engine
