#pragma once

#include <memory>

namespace gs {

class GlyphAtlas;
class Material;
class Texture;

// What every canvas draws with: the glyph atlas of all labels and the texture
// that carries it to the GPU, and the two interface materials (plain quads, and
// text read from the atlas's distance fields with an optional outline). Made on
// first use; main thread only.
class UiResources {
public:
    // The atlas that labels place their glyphs in.
    static GlyphAtlas& Atlas();
    // The texture of the atlas (one object for the whole run, resized as the
    // atlas grows); call SyncAtlas before drawing to bring it up to date.
    static std::shared_ptr<Texture> AtlasTexture();
    // Copies what changed in the atlas into its texture.
    static void SyncAtlas();
    // Vertex colour times `_MainTex`, alpha blended.
    static std::shared_ptr<Material> ImageMaterial();
    // Text from the atlas in `_MainTex` (texel coordinates divided by
    // `_AtlasSize`), outlined in `_OutlineColor` by the width each vertex carries.
    static std::shared_ptr<Material> TextMaterial();
};

}  // namespace gs
