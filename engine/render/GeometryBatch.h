#pragma once
// Collects coloured (optionally textured) triangles in screen pixels and hands them to
// SDL_RenderGeometry. The buffers keep their capacity between frames, so steady drawing does not
// allocate. Triangles with different textures are flushed separately; call Flush() before any other
// SDL drawing and at the end of a pass. The renderer's draw colour and draw blend mode are the
// batch's: it sets them before each fill and flush and leaves them as they are.
//
// SDL's software renderer allocates a scratch surface for every blended flat triangle, and reads two
// triangles that make an upright rectangle as a filled rectangle, turning blending on for the rest
// of that call. So the batch keeps to the paths that draw in place: a flat pair SDL would read as a
// rectangle is filled as that rectangle here (without blending when opaque), so the pixels stay the
// ones SDL drew; translucent flat triangles are drawn with a 1x1 white texture, opaque ones
// unblended; and the other triangles of a polygon share no vertices, so none reads as a rectangle.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/Affine2D.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Color;
struct SDL_Rect;
struct SDL_FRect;

namespace engine {

class TextureCache;

class GeometryBatch final {
 public:
  explicit GeometryBatch(SDL_Renderer* renderer);
  ~GeometryBatch();
  GeometryBatch(const GeometryBatch&) = delete;
  GeometryBatch& operator=(const GeometryBatch&) = delete;

  void SetRenderer(SDL_Renderer* renderer);
  // The pixel format the renderer draws in (RenderBackend::PixelFormat()); without it, or on a
  // renderer that is not SDL's software one, big sprites are handed to SDL as they are.
  void SetTargetFormat(uint32_t format);
  // Call once per drawn frame: prepared copies of sprites unused for a while are let go.
  void BeginFrame();

  // Selects the texture (null: flat colour) for the triangles that follow.
  void SetTexture(SDL_Texture* texture) {
    if (texture != texture_) SwitchTexture(texture);
  }
  // Adds a vertex; returns its index for Triangle().
  // Call before the vertices of a shape built by hand (the shapes below call it themselves): it may
  // flush, so opaque flat shapes are drawn without blending (indices stay valid within a shape).
  void BeginShape(Color color);
  uint32_t Vertex(Vec2 position, Color color, Vec2 uv = {});
  void Triangle(uint32_t a, uint32_t b, uint32_t c);

  // Shapes in screen pixels.
  void Quad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Color color);  // corners in order around the quad
  // uv (0,0) (1,0) (1,1) (0,1). With the TextureCache the texture came from (it then lives as long
  // as the renderer), an upright sprite may be drawn from a copy of the texture prepared once, with
  // the pixels SDL's software renderer would draw: a big one at its size and tint, unblended when
  // the texture is opaque (SDL scales and tints a texture slowly, and copies one fast); one given a
  // half turn (mirrored both ways), or scaled across the picture's edge, at its size, blended in
  // with its tint (SDL would scale and turn it through scratch surfaces every frame); a tinted or
  // translucent one from a clone of the texture kept for its kind of tint (SDL maps a texture's
  // blit anew whenever it is drawn with another kind of tint than the last).
  void TexturedQuad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Color color, const TextureCache* from = nullptr);
  // A line of `width` pixels (at least 1) between two points; nothing for a zero-length line.
  void Line(Vec2 a, Vec2 b, float width, Color color);
  // A closed or open polyline; segments are quads, with round joins when thicker than 2 pixels.
  void Polyline(std::span<const Vec2> points, bool closed, float width, Color color);
  // A filled polygon from precomputed triangle indices into `points`.
  void Polygon(std::span<const Vec2> points, std::span<const uint32_t> indices, Color color);
  // A filled ellipse of half axes hx, hy in local units, taken to the screen by `m`, in `segments`
  // segments (an n SegmentsFor() gives).
  void Ellipse(const Affine2D& m, float hx, float hy, int segments, Color color);
  // A filled disc / a ring of `width` pixels, with a segment count chosen from the radius.
  void Disc(Vec2 center, float radius, Color color);
  void Circle(Vec2 center, float radius, float width, Color color);
  // Segments for a circle of `radius` pixels: smooth at any size, bounded for huge ones.
  [[nodiscard]] static int SegmentsFor(float radius);
  // The n points (cos a, sin a) at a = 2 pi i / n, i = 0..n-1, for an n SegmentsFor() can give;
  // worked out once per n, so drawing circles takes no sines.
  [[nodiscard]] static std::span<const Vec2> UnitCircle(int n);

  // Draws what was collected. False (with one error line per failure kind) when SDL refused.
  bool Flush();

  // Frees every prepared copy now (the system is short of memory); they are made again as drawn.
  // Returns how many there were.
  size_t DropPrepared();
  // How many prepared copies of textures are kept (see TexturedQuad).
  [[nodiscard]] size_t PreparedCopies() const { return prepared_.size(); }

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  // Only ever grown; the first vertexCount_ / indexCount_ are the pending batch.
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  size_t vertexCount_ = 0, indexCount_ = 0;
  void SwitchTexture(SDL_Texture* texture);
  // The bytes of a vertex colour; notes a translucent one for the pending batch.
  SDL_Color Bytes(Color color);
  // Room for n more vertices / indices at the end of the batch, to be filled in.
  SDL_Vertex* AddVertices(size_t n);
  int* AddIndices(size_t n);
  // Two triangles (0, 1, 2) (0, 2, 3); uv (0,0) (1,0) (1,1) (0,1) when textured, else all 0.
  void AddQuad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Color color, bool textured);
  // A closed triangle fan of n outer points around a centre: its n + 1 vertices (the centre first,
  // then the outline in order), coloured, for the caller to place.
  SDL_Vertex* AddFan(size_t n, Color color);
  // Draws the current texture's upright quad from a prepared copy where SDL's software renderer
  // would scale or turn it slowly or through scratch surfaces every frame; false when it does not
  // apply (SDL draws it as it is).
  bool DrawPrepared(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Color color, const TextureCache& from);
  // A big sprite from a copy scaled and tinted once.
  bool DrawTinted(const SDL_Rect& dst, SDL_Color c, bool scaled, bool shows, const TextureCache& from);
  // A sprite from an untinted copy scaled (and turned by `flip`) once, in `format`, blended in with
  // its tint as SDL blends its own scratch copy.
  bool DrawModulated(const SDL_FRect& to, const SDL_Rect& dst, uint32_t format, int flip, SDL_Color c,
                     int blend);
  // Draws an upright rectangle in one flat colour, after what is pending.
  void FillRect(Vec2 topLeft, Vec2 bottomRight, Color color);
  // The 1x1 white texture translucent flat triangles are drawn with (made on first use).
  SDL_Texture* White();
  void ReportFailure(const char* what);

  SDL_Texture* white_ = nullptr;
  // What a prepared copy holds: its source at w x h, tinted with `tint` (RGBA bytes) when `tinted`,
  // else untinted, turned by `flip` (SDL_RendererFlip) and drawn with tints of kind `tint` (bit 0
  // colour, bit 1 alpha). A clone is such a copy at the source's own size.
  struct PreparedKey {
    int w = 0, h = 0;
    uint32_t tint = 0;
    uint8_t flip = 0;
    bool tinted = false;
    bool operator==(const PreparedKey&) const = default;
  };
  // A texture drawn at one size and tint, kept while its sprites keep them.
  struct Prepared {
    SDL_Texture* source = nullptr;
    SDL_Texture* texture = nullptr;  // at least capacityW x capacityH; the picture at the top left
    int capacityW = 0, capacityH = 0;
    uint32_t format = 0;
    PreparedKey key;  // w 0: nothing made yet
    uint64_t lastUsed = 0;
  };
  // The copy of the current texture for `key`, or one to remake for it.
  Prepared& PreparedFor(const PreparedKey& key);
  // Makes the picture for `key` in `p` (format `format`), the source tinted with `tint`.
  bool MakePrepared(Prepared& p, const PreparedKey& key, uint32_t format, SDL_Color tint);
  std::vector<uint32_t> flipped_;  // pixels of a copy being turned
  std::vector<Prepared> prepared_;
  uint64_t frame_ = 0;
  uint32_t preparedFormat_ = 0;  // 0: no big tinted copies
  bool software_ = false;
  // The last vertex colour and its bytes: shapes give every vertex the same colour.
  Color lastColor_{1, 1, 1, 1};
  uint8_t lastBytes_[4] = {255, 255, 255, 255};
  bool translucent_ = false;  // some vertex of the pending batch is not fully opaque
  bool reportedFailure_ = false;
};

// Colour components multiplied (the light on a sprite, a group alpha on a UI colour).
[[nodiscard]] constexpr Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace engine
