/*
 * Clears a marked rectangle of other creatures and moves creatures off squares that are walled or
 * shared. MarkTargetArea fills the shared DisplaceMask, so it must run before DisplaceFromArea,
 * AreaHasNoWall or AreaFreeOfWallsAndFoes, which only read it. Each displaced or blocked creature
 * gets its new corner from RingSearch, which spreads ring by ring through wall-free squares and
 * tests each ring against a predicate. The grow-in-place tests shift the creature's square to up
 * to four anchor corners, then restore it unless a place is taken. The settling functions combine
 * the same ring search with FitsAlone to separate creatures that stand on each other.
 */
#include "combat/actions/displacement.h"

#include <cstring>
#include <functional>

#include "engine/frame.h"
#include "engine/message_log.h"
#include "engine/reset_words.h"
#include "map/fighter_tests.h"
#include "map/square_grids.h"
#include "rules/creature_record.h"
#include "rules/formation.h"
#include "rules/positions.h"
#include "state/fighter_slots.h"
#include "state/party_leader.h"
#include "state/turn_order.h"

// Holds the area from the last MarkTargetArea call until the next one; the grow-in-place tests
// leave it marked with the last anchor they tried.
int32_t DisplaceMask[kMapSquares] = {};

namespace {

// Moves the recorded square of the creature that stays far outside the 0 to kMapSide grid while
// the area is cleared.
constexpr int32_t kParked = 1000;

// A footprint size of zero or below counts as one square, so every loop over a footprint covers at
// least one square.
int Width(const CreatureRecord& c) { return c.footprintWidth.current > 0 ? c.footprintWidth.current : 1; }
int Depth(const CreatureRecord& c) { return c.footprintHeight.current > 0 ? c.footprintHeight.current : 1; }
bool OnGrid(int x, int y) { return x >= 0 && y >= 0 && x < kMapSide && y < kMapSide; }

// 1 the party with its allies, 2 the enemies, 0 any other side.
int SideOf(int creature) {
  const int32_t a = Creatures[creature].allegiance;
  if (IsPartyAllegiance(a)) return 1;
  return a == kAllegianceEnemy ? 2 : 0;
}

// Puts the creature on the square with its pixel position and previous square.
void PlaceCreature(int creature, int x, int y) {
  CreatureRecord& c = Creatures[creature];
  c.squareX = c.nextX = x;
  c.squareY = c.nextY = y;
  c.pixelX = x * kSquarePixels;
  c.pixelY = y * kSquarePixels;
}

// Spreads out from the start square in rings through squares free of walls and
// returns the first square that passes the test (x-major within each ring).
bool RingSearch(int startX, int startY, const std::function<bool(int, int)>& fits, int* outX, int* outY) {
  // Cell codes are 0 for not reached, 1 for reached and already tested, and 2 for the ring being
  // tested; the buffer is static, so a fits predicate must not call RingSearch itself.
  static uint8_t cells[kMapSquares];
  std::memset(cells, 0, sizeof cells);
  if (!OnGrid(startX, startY)) return false;
  cells[SquareIndex(startX, startY)] = 1;
  // Growth stays inside the map's own size, but the start square is only checked against the full
  // grid.
  const int width = CurrentMap.width < kMapSide ? CurrentMap.width : kMapSide;
  const int height = CurrentMap.height < kMapSide ? CurrentMap.height : kMapSide;
  // Each pass grows every 1 cell into its eight wall-free neighbours, then tests the new ring;
  // from (5,5) the first ring tried is (4,4), (4,5), (4,6), (5,4) and so on, and the start square
  // is never tested.
  for (;;) {
    for (int x = 0; x < kMapSide; ++x)
      for (int y = 0; y < kMapSide; ++y) {
        if (cells[SquareIndex(x, y)] != 1) continue;
        for (int dx = -1; dx <= 1; ++dx)
          for (int dy = -1; dy <= 1; ++dy) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            if (cells[SquareIndex(nx, ny)] == 0 && CurrentMap.At(kLayerWalls, nx, ny) == 0)
              cells[SquareIndex(nx, ny)] = 2;
          }
      }
    bool candidates = false;
    for (int x = 0; x < kMapSide; ++x)
      for (int y = 0; y < kMapSide; ++y) {
        uint8_t& cell = cells[SquareIndex(x, y)];
        if (cell != 2) continue;
        candidates = true;
        if (fits(x, y)) {
          *outX = x;
          *outY = y;
          return true;
        }
        // A rejected square becomes a seed, so the next pass grows outward from it.
        cell = 1;
      }
    // No square was newly reached, so the walled-in region is used up and the search fails.
    if (!candidates) return false;
  }
}

// The present creatures of the fighter table standing on (x, y).
int CountPresentOn(int x, int y, int* first) {
  int n = 0;
  for (int s = 0; s < FighterCount && s < kFighterSlots; ++s) {
    const int c = FighterSlots[s].creature;
    if (!IsValidCreature(c) || Creatures[c].present != 1 || !FootprintCovers(c, x, y)) continue;
    // Counts every creature on the square but keeps only the first one found in slot order.
    if (n++ == 0 && first) *first = c;
  }
  return n;
}

// The first marked square, x-major, on which a creature other than the one
// that stays is found; -1 when none.
int NextOccupant(int stays) {
  for (int x = 0; x < kMapSide; ++x)
    for (int y = 0; y < kMapSide; ++y) {
      if (DisplaceMask[SquareIndex(x, y)] != 1) continue;
      const int other = CreatureAtSquare(x, y, stays);
      if (other != -1 && other != stays) return other;
    }
  return -1;
}

// Where a displaced creature may go: all floor, off the marked area, and
// holding no creature but itself; nor where the creature that stays will
// stand again (it is set aside while the area is cleared, so its squares
// would look free).
bool FitsOffTheArea(int creature, int x, int y, int stays, int32_t staysX, int32_t staysY) {
  const CreatureRecord& c = Creatures[creature];
  if (!RectIsAllFloor(x, y, Width(c), Depth(c))) return false;
  // Overlap of the two rectangles; with the kept corner at (10,10), a width of 2, and a candidate
  // at x 11 of width 1, both 11 < 12 and 10 < 12 hold, so the candidate is refused.
  const bool overStays = IsValidCreature(stays) && x < staysX + Width(Creatures[stays]) && staysX < x + Width(c) &&
                         y < staysY + Depth(Creatures[stays]) && staysY < y + Depth(c);
  if (overStays) return false;
  for (int fx = x; fx < x + Width(c); ++fx)
    for (int fy = y; fy < y + Depth(c); ++fy) {
      // The whole footprint is checked, so a large creature cannot land partly on the area.
      if (DisplaceMask[SquareIndex(fx, fy)] == 1) return false;
      if (CreatureAtSquare(fx, fy, creature) != -1) return false;
    }
  return true;
}

// The corner places a grown footprint is tried at, in order.
constexpr int kAnchorX[4] = {0, -1, -1, 0};
constexpr int kAnchorY[4] = {0, 0, -1, -1};

}  // namespace

bool MarkTargetArea(int creature, int width, int depth) {
  std::memset(DisplaceMask, 0, sizeof DisplaceMask);
  if (!IsValidCreature(creature)) return false;
  const CreatureRecord& c = Creatures[creature];
  for (int x = c.squareX; x < c.squareX + width; ++x)
    for (int y = c.squareY; y < c.squareY + depth; ++y) {
      // Only the map bounds are checked here; walls and creatures are left to the callers. A width
      // or depth of 0 marks nothing and returns true.
      if (!OnGrid(x, y) || !CurrentMap.Inside(x, y)) return false;
      DisplaceMask[SquareIndex(x, y)] = 1;
    }
  return true;
}

bool DisplaceFromArea(int stays) {
  // With an invalid index nobody is set aside, and every creature on the area is moved.
  const bool parked = IsValidCreature(stays);
  int32_t keepX = 0, keepY = 0;
  if (parked) {
    keepX = Creatures[stays].squareX;
    keepY = Creatures[stays].squareY;
    Creatures[stays].squareX = Creatures[stays].squareY = kParked;
  }
  bool cleared = true;
  // Rescans from the start after each move; the loop ends because a moved creature never lands on
  // a marked square.
  for (int other = NextOccupant(stays); other != -1; other = NextOccupant(stays)) {
    if (DebugMode == 1 && InCombat == 1) LogMessage("Displacing %s from target area.", Creatures[other].name);
    int x = 0, y = 0;
    const CreatureRecord& o = Creatures[other];
    const int kept = parked ? stays : -1;
    const auto fits = [other, kept, keepX, keepY](int cx, int cy) {
      return FitsOffTheArea(other, cx, cy, kept, keepX, keepY);
    };
    // The search starts at the occupant's own corner, so it lands as close as the walls allow.
    if (!RingSearch(o.squareX, o.squareY, fits, &x, &y)) {
      if (DebugMode == 1) LogMessage("No more squares to consider");
      cleared = false;
      break;
    }
    if (DebugMode == 1) LogMessage("Found new place %i %i", x, y);
    PlaceCreature(other, x, y);
  }
  // The real square is restored whether or not the area was cleared.
  if (parked) {
    Creatures[stays].squareX = keepX;
    Creatures[stays].squareY = keepY;
  }
  return cleared;
}

int AreaHasNoWall() {
  for (int i = 0; i < kMapSquares; ++i)
    if (DisplaceMask[i] == 1 && BlockedGrid[i] == kSquareBlocked) return 0;
  return 1;
}

bool AreaFreeOfWallsAndFoes(int creature) {
  if (!IsValidCreature(creature)) return false;
  const int side = SideOf(creature);
  for (int x = 0; x < kMapSide; ++x)
    for (int y = 0; y < kMapSide; ++y) {
      if (DisplaceMask[SquareIndex(x, y)] != 1) continue;
      if (CurrentMap.At(kLayerWalls, x, y) != 0) return false;
      for (int s = 0; s < FighterCount && s < kFighterSlots; ++s) {
        const int o = FighterSlots[s].creature;
        if (!IsValidCreature(o) || o == creature || Creatures[o].present != 1 || !FootprintCovers(o, x, y)) continue;
        const int otherSide = SideOf(o);
        // A creature of side 0 is refused as a foe, even when the asking creature is also side 0.
        if (otherSide == 0 || otherSide != side) return false;
      }
    }
  return true;
}

bool IsRectFreeOfWalls(int x, int y, int width, int depth) {
  for (int i = x; i < x + width; ++i)
    for (int j = y; j < y + depth; ++j)
      if (!OnGrid(i, j) || BlockedGrid[SquareIndex(i, j)] == kSquareBlocked) return false;
  return true;
}

bool CanGrowInPlace(int creature, int width, int depth) {
  if (!IsValidCreature(creature)) return false;
  CreatureRecord& c = Creatures[creature];
  const int x = c.squareX, y = c.squareY;
  bool fits = false;
  // For a 2 by 2 footprint at (5,5), the corners tried are (5,5), (4,5), (4,4) and (5,4), and each
  // of them still covers (5,5).
  for (int a = 0; a < 4 && !fits; ++a) {
    c.squareX = x + kAnchorX[a];
    c.squareY = y + kAnchorY[a];
    fits = MarkTargetArea(creature, width, depth) && AreaFreeOfWallsAndFoes(creature);
  }
  // The square is put back even on success; only the mask shows which anchor fitted.
  c.squareX = x;
  c.squareY = y;
  return fits;
}

bool NudgeOrDisplace(int creature, int width, int depth) {
  if (!IsValidCreature(creature)) return false;
  CreatureRecord& c = Creatures[creature];
  const int x = c.squareX, y = c.squareY;
  for (int a = 0; a < 4; ++a) {
    c.squareX = x + kAnchorX[a];
    c.squareY = y + kAnchorY[a];
    // DisplaceFromArea runs only where no wall or foe lies; creatures it moved before failing at
    // one anchor stay where they were moved.
    if (MarkTargetArea(creature, width, depth) && AreaFreeOfWallsAndFoes(creature) && DisplaceFromArea(creature)) {
      // Also resets the pixel position and next square to the anchor, which ends any walk in
      // progress.
      PlaceCreature(creature, c.squareX, c.squareY);
      return true;
    }
  }
  c.squareX = x;
  c.squareY = y;
  return false;
}

namespace {

// Whether a creature moved off a blocked or shared square would stand alone
// at (x, y): no other present creature on any square of its footprint there
// and, with `bodiesHold`, no fallen member lying on one.
bool FitsAlone(int creature, int x, int y, bool bodiesHold) {
  const CreatureRecord& r = Creatures[creature];
  if (bodiesHold && FallenMemberLiesIn(x, y, Width(r), Depth(r))) return false;
  for (int fx = x; fx < x + Width(r); ++fx)
    for (int fy = y; fy < y + Depth(r); ++fy) {
      int first = -1;
      const int n = CountPresentOn(fx, fy, &first);
      // A square counts as taken when two creatures stand on it, or one that is not this creature.
      if (n > 1 || (n == 1 && first != creature)) return false;
    }
  return true;
}

}  // namespace

bool RelocateIfBlocked(int creature, bool bodiesHold) {
  // Always returns true, including when no new place is found and the creature stays where it is.
  if (!IsValidCreature(creature)) return true;
  const CreatureRecord& c = Creatures[creature];
  int blockedX = -1, blockedY = -1;
  // Stops at the first blocked square in x-major order; the break leaves the inner loop, and the
  // blockedX test ends the outer one.
  for (int x = c.squareX; x < c.squareX + Width(c) && blockedX == -1; ++x)
    for (int y = c.squareY; y < c.squareY + Depth(c); ++y) {
      if (!OnGrid(x, y)) continue;
      // The creature counts itself, so a count of more than one means the square is shared.
      if (CountFightersOnSquare(x, y) > 1 || CurrentMap.At(kLayerWalls, x, y) > 0 ||
          (bodiesHold && FallenMemberLiesIn(x, y, 1, 1))) {
        blockedX = x;
        blockedY = y;
        break;
      }
    }
  if (blockedX == -1) return true;
  auto fits = [creature, bodiesHold](int x, int y) {
    const CreatureRecord& r = Creatures[creature];
    return RectIsAllFloor(x, y, Width(r), Depth(r)) && FitsAlone(creature, x, y, bodiesHold);
  };
  int x = 0, y = 0;
  // The search starts at the blocked square rather than at the creature's corner.
  if (RingSearch(blockedX, blockedY, fits, &x, &y)) PlaceCreature(creature, x, y);
  return true;
}

bool SettleApart(int creature) {
  if (!IsValidCreature(creature) || Creatures[creature].present != 1) return true;
  const CreatureRecord& c = Creatures[creature];
  if (!PlacedAmongOthers(creature, c.squareX, c.squareY)) return true;
  // A member stands where the party reaches; any open square will do for
  // another (one behind a closed door settles in its own room).
  const bool member = creature < kPartySize;
  auto fits = [creature, member, &c](int x, int y) {
    const bool open = member ? RectIsAllFloor(x, y, Width(c), Depth(c)) : IsRectFreeOfWalls(x, y, Width(c), Depth(c));
    return open && FitsAlone(creature, x, y, member) && !PlacedAmongOthers(creature, x, y);
  };
  int x = 0, y = 0;
  // False only when no open square is left where the creature stands alone.
  if (!RingSearch(c.squareX, c.squareY, fits, &x, &y)) return false;
  PlaceCreature(creature, x, y);
  return true;
}

void SettleFightersApart() {
  const int fighters = FighterCount < kFighterSlots ? FighterCount : kFighterSlots;
  const int lead = static_cast<int>(PartyLeader);
  // The leader settles first, so it takes the nearest free square before the other members are
  // moved around it.
  if (lead >= 0 && lead < kPartySize) SettleApart(lead);
  for (int m = 0; m < kPartySize; ++m)
    if (m != lead) SettleApart(m);
  // Creatures outside the party settle last, in reverse slot order; member slots are skipped here
  // because they were handled above.
  for (int s = fighters - 1; s >= 0; --s)
    if (FighterSlots[s].creature >= kPartySize) SettleApart(FighterSlots[s].creature);
}

void ResetDisplacementState() {
  // RingSearch's buffer needs no reset, since it is cleared at the start of every call.
  ResetWords(DisplaceMask);
}
