/*
 * Turns a text picture into a game board and a board back into text, so tests can state and check
 * positions as drawings. The constructor pads the lines, makes the tiles, links neighbours, lays
 * walls over the links and places the robots last. Draw() walks the board in the same layout, and
 * Text() trims a picture the way Draw() trims its output, so the two strings can be compared. The
 * letters in TileCode() and in the constructor's switch must stay in step. Mistakes in a picture
 * are reported as test failures.
 */
#include "tests/support/model/BoardPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/GameSettings.h"

namespace gs::test {

namespace {

// A cell is one wall character, two for the tile code and two for the robot's letter and arrow.
// The right border adds one more character to the line, so three columns take 16.
constexpr int cellWidth = 5;

// Fills short lines with spaces, so a picture may leave out trailing blanks and its cells can
// still be reached by index.
std::vector<std::string> Padded(const std::vector<std::string_view>& lines) {
    size_t width = 0;
    for (auto line : lines) width = std::max(width, line.size());
    std::vector<std::string> padded;
    for (auto line : lines) {
        std::string text(line);
        text.resize(width, ' ');
        padded.push_back(std::move(text));
    }
    return padded;
}

int Columns(const std::vector<std::string_view>& lines) {
    size_t width = 0;
    for (auto line : lines) width = std::max(width, line.size());
    // Takes off the border character and rounds up, so a last cell cut short still counts: widths
    // 12 to 16 all give 3 columns.
    return width < 1 ? 0 : static_cast<int>((width - 1 + cellWidth - 1) / cellWidth);
}

int Rows(const std::vector<std::string_view>& lines) {
    // Wall lines and cell lines alternate, with a wall line at both ends: 7 lines hold 3 rows.
    return static_cast<int>(lines.size() / 2);
}

// The inverse of Arrow(). No value means the character is no arrow, which the callers report
// together with the position.
std::optional<Vector> Heading(char arrow) {
    switch (arrow) {
        case '^':
            return Vector::forward();
        case 'v':
            return Vector::back();
        case '>':
            return Vector::right();
        case '<':
            return Vector::left();
        default:
            return std::nullopt;
    }
}

char Arrow(Vector heading) {
    if (heading == Vector::forward()) return '^';
    if (heading == Vector::back()) return 'v';
    if (heading == Vector::right()) return '>';
    if (heading == Vector::left()) return '<';
    return '?';
}

// A code must be two characters wide or the rest of the line shifts, so the numbers drawn here
// have to be single digits.
std::string TileCode(const Tile* tile) {
    if (!tile) return "? ";
    switch (tile->kind) {
        case TileKind::PLAIN:
            return ". ";
        case TileKind::PIT:
            return "o ";
        case TileKind::ANTENNA:
            return "a ";
        case TileKind::START:
            return "s" + std::to_string(tile->As<StartTile>()->index);
        case TileKind::SHOP:
            // Shops are numbered from 1 in a picture but from 0 on the tile; the constructor takes
            // the 1 off again.
            return "w" + std::to_string(tile->As<ShopTile>()->index + 1);
        case TileKind::CHECKPOINT:
            return "c" + std::to_string(tile->As<CheckpointTile>()->data.candidate);
        case TileKind::GEAR:
            return tile->As<GearTile>()->gearRotation == RotationMatrix::left() ? "gl" : "gr";
        case TileKind::BELT: {
            auto* belt = tile->As<BeltTile>();
            // Left is asked first, so a belt with both sides set is drawn as a left curve.
            // Capitals stand for speed 2 and above.
            char kind = belt->left ? 'l' : belt->right ? 'r' : 'b';
            if (belt->speed >= 2) kind = static_cast<char>(kind - 'a' + 'A');
            return std::string{kind, Arrow(belt->outDirection)};
        }
    }
    return "? ";
}

std::string RightTrimmed(std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

}  // namespace

BoardPicture::BoardPicture(const std::vector<std::string_view>& lines, std::string name)
    : board(std::move(name), Columns(lines), Rows(lines)) {
    // Gives the shared settings a start life when they have none, before any pawn is made. A
    // positive value set by the test is kept, and the change outlasts this picture.
    if (GameSettings::Get().startLife <= 0) GameSettings::Get().startLife = 9;
    const std::vector<std::string> text = Padded(lines);
    const int columns = board.GetTileSizeX();
    const int rows = board.GetTileSizeZ();
    // Rows() rounds down, so an even number of lines shows up here: 6 lines give 3 rows, which
    // need 7.
    if (text.size() != static_cast<size_t>(2 * rows + 1))
        ADD_FAILURE() << "a picture needs 2 lines per row and one more";
    size_t line = 0;
    for (auto drawn : lines) {
        // The first line sets the width. Others may be shorter, since they are padded, but not
        // longer.
        if (drawn.size() > lines.front().size())
            ADD_FAILURE() << "picture line " << line << " is longer than the first line";
        ++line;
    }

    // Tiles, in scan order so that the kind lists come out as the construction makes them.
    std::map<int, Vector> checkpoints;
    std::vector<std::pair<Vector, std::pair<char, char>>> robotCells;
    std::optional<Vector> antenna;
    for (int x = 0; x < columns; ++x) {
        for (int z = 0; z < rows; ++z) {
            const std::string& line = text[static_cast<size_t>(2 * (rows - 1 - z) + 1)];
            const size_t at = static_cast<size_t>(x * cellWidth + 1);
            const char code = line[at];
            const char detail = line[at + 1];
            const Vector p(x, z);
            std::unique_ptr<Tile> tile;
            // Anything but a digit from 1 to 9 counts as 0.
            const int number = detail >= '1' && detail <= '9' ? detail - '0' : 0;
            switch (code) {
                case '.':
                case ' ':
                    tile = std::make_unique<PlainTile>(p, nullptr);
                    break;
                case 'o':
                    tile = std::make_unique<PitTile>(p, nullptr);
                    break;
                case 'a':
                    tile = std::make_unique<AntennaTile>(p, nullptr);
                    if (!antenna) antenna = p;
                    break;
                case 's':
                    tile = std::make_unique<StartTile>(p, nullptr, number);
                    break;
                case 'w':
                    tile = std::make_unique<ShopTile>(p, nullptr, number - 1);
                    break;
                case 'c':
                    tile = std::make_unique<CheckpointTile>(p, nullptr, number, -1);
                    // The map sorts by number, so checkpoints are added in ascending order
                    // wherever they stand in the picture. Of two with the same number, the one
                    // scanned later stays.
                    checkpoints[number] = p;
                    break;
                case 'g':
                    tile = std::make_unique<GearTile>(
                        p, nullptr, detail == 'l' ? RotationMatrix::left() : RotationMatrix::right());
                    break;
                case 'b':
                case 'B':
                case 'l':
                case 'L':
                case 'r':
                case 'R': {
                    const std::optional<Vector> out = Heading(detail);
                    if (!out) {
                        ADD_FAILURE() << "belt at " << p.ToString() << " needs an exit arrow";
                        tile = std::make_unique<PlainTile>(p, nullptr);
                        break;
                    }
                    const int speed = (code >= 'A' && code <= 'Z') ? 2 : 1;
                    // Setting bit 0x20 lowers an ASCII capital, so 'L' and 'l' share the curve
                    // logic and differ only in speed.
                    const char curve = static_cast<char>(code | 0x20);
                    // Both directions are directions of travel, which is why they are equal on a
                    // straight belt. A left curve enters along its exit turned right: on "l^" a
                    // robot comes in heading right and leaves heading forward.
                    const Vector in = curve == 'l' ? out->TurnRight() : curve == 'r' ? out->TurnLeft() : *out;
                    tile = std::make_unique<BeltTile>(p, nullptr, speed, in, *out,
                                                      curve == 'l' ? std::optional(in) : std::nullopt,
                                                      curve == 'r' ? std::optional(in) : std::nullopt);
                    break;
                }
                default:
                    ADD_FAILURE() << "unknown tile code '" << code << detail << "' at " << p.ToString();
                    tile = std::make_unique<PlainTile>(p, nullptr);
            }
            board.SetTile(std::move(tile));
            // Robots are only noted here and placed once the tiles, links and walls are complete.
            if (line[at + 2] != ' ') robotCells.push_back({p, {line[at + 2], line[at + 3]}});
        }
    }
    if (antenna) board.SetAntennaTile(*antenna);
    for (const auto& [number, position] : checkpoints) board.AddCheckpoint(position);

    // Links: open inside the board, void over the edge, then the walls.
    for (int x = 0; x < columns; ++x) {
        for (int z = 0; z < rows; ++z) {
            Tile* tile = board.EditTile({x, z});
            for (Vector dir : {Vector::forward(), Vector::back(), Vector::left(), Vector::right()}) {
                if (board.IsTile(tile->position + dir)) {
                    tile->AddMoveable(dir);
                } else {
                    tile->AddVoid(dir);
                }
            }
        }
    }
    for (int z = 0; z < rows; ++z) {
        const std::string& line = text[static_cast<size_t>(2 * (rows - 1 - z) + 1)];
        for (int x = 0; x <= columns; ++x) {
            // Border x lies between tiles x - 1 and x, and the wall is entered on both so that it
            // blocks either way. At the outer borders only one of them exists.
            if (line[static_cast<size_t>(x * cellWidth)] != '|') continue;
            if (x < columns) board.EditTile({x, z})->AddObstructed(Vector::left());
            if (x > 0) board.EditTile({x - 1, z})->AddObstructed(Vector::right());
        }
    }
    for (int i = 0; i <= rows; ++i) {
        const std::string& line = text[static_cast<size_t>(2 * i)];
        for (int x = 0; x < columns; ++x) {
            const std::string_view edge =
                std::string_view(line).substr(static_cast<size_t>(x * cellWidth + 1), cellWidth - 1);
            if (edge.find('-') == std::string_view::npos) continue;
            const int below = rows - 1 - i;
            if (below >= 0) board.EditTile({x, below})->AddObstructed(Vector::forward());
            if (below + 1 < rows) board.EditTile({x, below + 1})->AddObstructed(Vector::back());
        }
    }

    for (const auto& [position, robot] : robotCells) {
        const auto [letter, arrow] = robot;
        const std::optional<Vector> heading = Heading(arrow);
        if (letter < 'A' || letter > 'Z' || !heading) {
            ADD_FAILURE() << "robot at " << position.ToString()
                          << " must be a capital letter and a heading arrow";
            continue;
        }
        if (robots.count(letter)) ADD_FAILURE() << "robot " << letter << " drawn twice";
        const std::string id(1, letter);
        // The pawn moves into the board, and the map keeps only the pointer for Robot(). The
        // letter doubles as the uid, whose first character Draw() prints.
        robots[letter] = board.AddPawn(std::make_unique<Pawn>(id, id, position, *heading));
    }
}

Pawn& BoardPicture::Robot(char letter) const {
    auto found = robots.find(letter);
    if (found == robots.end() || !found->second) {
        ADD_FAILURE() << "no robot " << letter << " in the picture";
        // Gives the caller a valid reference so that the test can run on after the failure. It is
        // one object for all such calls, so changes made to it persist.
        static Pawn nobody("?", "?", {}, Vector::forward());
        return nobody;
    }
    return *found->second;
}

// The wall stands at the back of the tile at `position` and faces into it. With position (2, 1)
// facing forward, tile (2, 1) is closed at its back and tile (2, 0) at its front. At the edge of
// the board only the tile that exists is marked.
Wall* BoardPicture::AddWall(Vector position, Vector facing, int lasers, bool evenPusher, bool oddPusher) {
    if (Tile* tile = board.EditTile(position)) tile->AddObstructed(-facing);
    if (board.IsTile(position - facing)) board.EditTile(position - facing)->AddObstructed(facing);
    return board.AddWall(std::make_unique<Wall>("Wall" + position.ToString(), position, facing, nullptr,
                                                lasers, evenPusher, oddPusher));
}

Wall* BoardPicture::AddWallLaser(Vector position, Vector facing, int lasers) {
    return AddWall(position, facing, lasers, false, false);
}

Wall* BoardPicture::AddPusher(Vector position, Vector facing, bool evenPusher, bool oddPusher) {
    return AddWall(position, facing, 0, evenPusher, oddPusher);
}

// Walls are read from the tiles' links alone, so one with lasers or a pusher looks like a plain
// wall.
std::string BoardPicture::Draw(const Board& board) {
    const int columns = board.GetTileSizeX();
    const int rows = board.GetTileSizeZ();
    // Answers false off the board, which lets the loops ask about both sides of an outer edge
    // without checking bounds.
    auto blocked = [&](Vector p, Vector dir) {
        if (!board.IsTile(p)) return false;
        const Tile* tile = board.Item(p);
        return tile && tile->GetNeighbour(dir).IsObstructed();
    };
    std::string text;
    for (int i = 0; i <= rows; ++i) {
        // The wall line above row z = rows - 1 - i.
        const int below = rows - 1 - i;
        std::string line;
        for (int x = 0; x < columns; ++x) {
            line += '+';
            const bool wall =
                blocked({x, below}, Vector::forward()) || blocked({x, below + 1}, Vector::back());
            line += wall ? "----" : "    ";
        }
        line += '+';
        text += RightTrimmed(line) + "\n";
        // There is one wall line more than there are rows, so the last round ends after its wall
        // line.
        if (below < 0) break;
        line.clear();
        for (int x = 0; x <= columns; ++x) {
            const bool wall = blocked({x, below}, Vector::left()) || blocked({x - 1, below}, Vector::right());
            line += wall ? '|' : ' ';
            // The extra step past the last column draws only the right border.
            if (x == columns) break;
            const Vector p(x, below);
            line += TileCode(board.Item(p));
            const Pawn* pawn = board.GetPawn(p);
            line +=
                pawn ? std::string{pawn->uid.empty() ? '?' : pawn->uid[0], Arrow(pawn->orientation)} : "  ";
        }
        text += RightTrimmed(line) + "\n";
    }
    return text;
}

// Only trailing spaces are evened out. To match Draw(), the lines need its '+' corners and full
// "----" walls, although the constructor ignores corners and takes a single '-' as a wall.
std::string BoardPicture::Text(const std::vector<std::string_view>& lines) {
    std::string text;
    for (auto line : lines) text += RightTrimmed(std::string(line)) + "\n";
    return text;
}

}  // namespace gs::test
