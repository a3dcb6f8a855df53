/*
 * Turns a vector outline into a small signed distance field. Render fills the outline at high
 * resolution, splits the coverage into inside and outside grids, and runs the distance transform
 * on both. The two distances are then joined into one signed value, averaged around the centre of
 * each atlas pixel and packed into a byte. The grid is aligned to whole atlas pixels from the
 * start, which the later divisions by the oversampling factor depend on.
 */
#include "platform/gui/GlyphRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gs {

namespace {

// Large but finite: two infinite samples would subtract to NaN when parabolas are intersected.
constexpr float kFar = 1e20f;

// Rounds toward minus infinity for positive b, where plain division rounds toward zero: -5 / 4
// gives -2 here, not -1. Outlines reach left of the pen and below the baseline, so negative values
// are normal.
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int CeilDiv(int a, int b) {
    return -FloorDiv(-a, b);
}

// One-dimensional squared distance transform of a sampled function: the lower
// envelope of the parabolas rooted at every sample.
void Transform1D(const float* f, float* d, int n, int* v, double* z) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    auto intersection = [f](int q, int p) {
        return ((double(f[q]) + double(q) * q) - (double(f[p]) + double(p) * p)) / (2.0 * (q - p));
    };
    // v[0..k] holds the roots of the parabolas on the envelope, and parabola k is the lowest from
    // z[k] to z[k + 1]; z therefore needs n + 1 entries.
    int k = 0;
    v[0] = 0;
    z[0] = -inf;
    z[1] = inf;
    for (int q = 1; q < n; ++q) {
        double s = intersection(q, v[k]);
        // A parabola that the new one undercuts over its whole range is dropped. The loop stops at
        // k = 0 at the latest, because z[0] is minus infinity and s is finite.
        while (s <= z[k]) {
            --k;
            s = intersection(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = inf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        const double dq = q - v[k];
        d[q] = float(dq * dq + f[v[k]]);
    }
}

}  // namespace

// The transform splits by axis: the column pass leaves squared vertical distances, and the row
// pass adds the horizontal part. A cell 3 columns and 4 rows from the only zero holds 16 after the
// first pass and 9 + 16 = 25 after the second.
void GlyphRaster::DistanceTransform(std::vector<float>& grid, int width, int height) {
    const int n = std::max(width, height);
    std::vector<float> f(n), d(n);
    std::vector<double> z(n + 1);
    std::vector<int> v(n);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) f[y] = grid[y * width + x];
        Transform1D(f.data(), d.data(), height, v.data(), z.data());
        for (int y = 0; y < height; ++y) grid[y * width + x] = d[y];
    }
    for (int y = 0; y < height; ++y) {
        float* row = &grid[y * width];
        std::copy(row, row + width, f.begin());
        Transform1D(f.data(), d.data(), width, v.data(), z.data());
        std::copy(d.begin(), d.begin() + width, row);
    }
}

GlyphBitmap GlyphRaster::Render(FT_Library library, FT_Outline& outline) {
    GlyphBitmap result;
    if (outline.n_points <= 0 || outline.n_contours <= 0) return result;

    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    if (box.xMax <= box.xMin || box.yMax <= box.yMin) return result;

    // Raster grid aligned to whole atlas pixels, with the distance border around it.
    constexpr int s = oversample;
    constexpr int pad = spread * s;
    // The inner division goes from 26.6 units to raster pixels, the outer one to whole atlas
    // pixels. With xMin = -100 that is -2, then -1, so x0 = -4 - 32 = -36, which is exactly -9
    // atlas pixels.
    const int x0 = FloorDiv(FloorDiv(int(box.xMin), 64), s) * s - pad;
    const int y0 = FloorDiv(FloorDiv(int(box.yMin), 64), s) * s - pad;
    const int x1 = CeilDiv(CeilDiv(int(box.xMax), 64), s) * s + pad;
    const int y1 = CeilDiv(CeilDiv(int(box.yMax), 64), s) * s + pad;
    const int w = x1 - x0;
    const int h = y1 - y0;
    // A glyph larger than a few em is not a glyph we can store; refuse it.
    if (w > 8 * rasterPixelsPerEm || h > 8 * rasterPixelsPerEm) return result;

    std::vector<unsigned char> coverage(std::size_t(w) * h, 0);
    // Moves the padded box's corner to the raster origin by whole pixels, so the coverage is not
    // resampled.
    FT_Outline_Translate(&outline, -x0 * 64, -y0 * 64);
    FT_Bitmap target{};
    target.rows = unsigned(h);
    target.width = unsigned(w);
    target.pitch = w;
    target.buffer = coverage.data();
    target.num_grays = 256;
    target.pixel_mode = FT_PIXEL_MODE_GRAY;
    FT_Raster_Params params{};
    params.target = &target;
    params.source = &outline;
    params.flags = FT_RASTER_FLAG_AA;
    if (FT_Outline_Render(library, &outline, &params) != 0) return result;

    // The rasterizer writes top-down; rows of the grids below are bottom-up.
    std::vector<float> toInside(std::size_t(w) * h), toOutside(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = &coverage[std::size_t(h - 1 - y) * w];
        for (int x = 0; x < w; ++x) {
            const bool inside = row[x] >= 128;
            toInside[y * w + x] = inside ? 0.0f : kFar;
            toOutside[y * w + x] = inside ? kFar : 0.0f;
        }
    }
    DistanceTransform(toInside, w, h);
    DistanceTransform(toOutside, w, h);

    // Signed distance at a raster pixel, positive inside; the edge lies half a
    // pixel from the centre of the last pixel on either side.
    auto signedAt = [&](int x, int y) {
        const std::size_t i = std::size_t(y) * w + x;
        // Next to a straight edge the squared distance is 1, giving +0.5 on the inner pixel and
        // -0.5 on the outer one, so zero falls between them.
        if (toInside[i] == 0.0f) return std::sqrt(toOutside[i]) - 0.5f;
        return 0.5f - std::sqrt(toInside[i]);
    };

    result.width = w / s;
    result.height = h / s;
    result.pixels.resize(std::size_t(result.width) * result.height);
    result.left = float(x0 / s) / float(emPixels);
    result.bottom = float(y0 / s) / float(emPixels);
    constexpr int c = s / 2;
    for (int j = 0; j < result.height; ++j) {
        for (int i = 0; i < result.width; ++i) {
            // The centre of an atlas pixel falls on a corner between raster pixels, so the four
            // around it are averaged: for i = 0 these are columns 1 and 2 of 0 to 3.
            const int hx = i * s + c;
            const int hy = j * s + c;
            const float d =
                (signedAt(hx - 1, hy - 1) + signedAt(hx, hy - 1) + signedAt(hx - 1, hy) + signedAt(hx, hy)) *
                0.25f / float(s);
            // A distance of 0 gives 128, +8 gives 255 and -8 gives 1; anything farther is clamped.
            const float value = 128.0f + d * 127.0f / float(spread);
            result.pixels[std::size_t(j) * result.width + i] =
                std::uint8_t(std::clamp(std::lround(value), 0L, 255L));
        }
    }
    return result;
}

}  // namespace gs
