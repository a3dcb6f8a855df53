// courses [NAME...]: draws course layouts as text, the far edge on top.
// With no name it lists every course and draws the first one.

#include <cstdio>
#include <string>
#include <vector>

#include "layouts/Layouts.h"
#include "model/BoardConfig.h"
#include "model/ClassicBoard.h"

using namespace gs;

namespace {

// Any vector other than the first three gives '<', so callers must pass one of the four unit
// directions.
char Arrow(Vector direction) {
    if (direction == Vector::forward()) return '^';
    if (direction == Vector::back()) return 'v';
    if (direction == Vector::right()) return '>';
    return '<';
}

// Two characters for the tile at `p`.
std::string Cell(const BoardConfig& layout, Vector p) {
    // The first matching test decides. Start, shop and checkpoint marks take over the second
    // character of the tile's code: a start tile with '3' there prints as s3.
    std::string code = layout.GetTileString(p);
    if (layout.IsPlain(p)) return " .";
    if (layout.IsStart(p)) return "s" + code.substr(1, 1);
    if (layout.IsShop(p)) return "K" + code.substr(1, 1);
    if (layout.IsAntenna(p)) return "A ";
    if (layout.IsPit(p)) return "()";
    if (layout.IsVoid(p)) return "  ";
    if (layout.IsCheckpoint(p)) return "C" + code.substr(1, 1);
    if (layout.IsGear(p)) return code[1] == 'R' ? "G)" : "G(";
    if (layout.IsBelt(p)) {
        auto in = layout.GetBeltDirection(p);
        auto turn = layout.GetBeltCurvature(p);
        if (!in || !turn) return "??";
        // Direction and curvature together give the exit side that the arrow shows. A belt without
        // a speed counts as speed 1 and prints 'b'.
        char arrow = Arrow(*turn * *in);
        return std::string(1, layout.GetBeltSpeed(p).value_or(1) == 2 ? 'B' : 'b') + arrow;
    }
    return "??";
}

// The mark of a wall line: blank for none, a plain wall, a laser, or a pusher.
char WallMark(bool wall, int lasers, bool oddPusher, bool evenPusher, char plain) {
    // Only one mark fits, so the order is a ranking: lasers hide pushers, and an odd pusher hides
    // an even one. A wall with two lasers and a pusher prints '2'. Adding to '0' gives a digit for
    // counts up to 9.
    if (!wall) return ' ';
    if (lasers > 0) return static_cast<char>('0' + lasers);
    if (oddPusher) return 'p';
    if (evenPusher) return 'P';
    return plain;
}

void Draw(const BoardConfig& layout) {
    const int columns = layout.GetTileSizeX();
    const int rows = layout.GetTileSizeZ();
    std::printf("%s: %d x %d tiles, %d start tiles, %d checkpoints\n", layout.name.c_str(), columns, rows,
                layout.MaxPlayers(), layout.CheckpointsCount());
    // The source is a field of ClassicBoard, so other layouts skip this line.
    if (auto* course = dynamic_cast<const ClassicBoard*>(&layout))
        std::printf("  %s (%s)\n", layout.info.c_str(), course->source.c_str());
    // Draws the walls along the lower edge of row z. For the far edge z equals the number of rows,
    // so the wall queries are also asked one row beyond the tiles.
    auto horizontalLine = [&](int z) {
        std::string line = "+";
        for (int x = 0; x < columns; ++x) {
            Vector p(x, z);
            char mark = WallMark(layout.IsWall_H(p), layout.WallLaserCount_H(p), layout.HasOddWallPusher_H(p),
                                 layout.HasEvenWallPusher_H(p), '-');
            // Doubled to match the two-character cells; each + stands in the column of a vertical
            // wall.
            line += std::string(2, mark) + "+";
        }
        std::printf("  %s\n", line.c_str());
    };
    for (int z = rows - 1; z >= 0; --z) {
        horizontalLine(z + 1);
        std::string line;
        // Runs one step past the last tile, because the walls at x = columns close the right side.
        for (int x = 0; x <= columns; ++x) {
            Vector p(x, z);
            line += WallMark(layout.IsWall_V(p), layout.WallLaserCount_V(p), layout.HasOddWallPusher_V(p),
                             layout.HasEvenWallPusher_V(p), '|');
            if (x < columns) line += Cell(layout, p);
        }
        std::printf("  %s\n", line.c_str());
    }
    horizontalLine(0);
    std::printf(
        "  legend: sN start, C checkpoint, K workshop, A antenna, () pit, G) G( gears, b/B belt and express "
        "belt\n"
        "  towards its exit, | - walls, 1-3 wall lasers, p/P pushers of odd/even registers\n\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> names(argv + 1, argv + argc);
    if (names.empty()) {
        std::printf("Courses:\n");
        for (const auto& name : CourseLayoutNames()) {
            auto layout = CreateLayout(name);
            if (layout)
                std::printf("  %-12s %2d x %2d, up to %d robots, %d checkpoints\n", name.c_str(),
                            layout->GetTileSizeX(), layout->GetTileSizeZ(), layout->MaxPlayers(),
                            layout->CheckpointsCount());
        }
        std::printf("\n");
        names.push_back(CourseLayoutNames().front());
    }
    // A name that gives no layout does not stop the run: the other courses are still drawn, and
    // the exit status becomes 1.
    int status = 0;
    for (const auto& name : names) {
        auto layout = CreateLayout(name);
        if (!layout) {
            status = 1;
            continue;
        }
        Draw(*layout);
    }
    return status;
}
