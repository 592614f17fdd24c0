/*
 * Script commands that edit the maps, the creatures, the camera, sound and music, and that end or
 * save the game. Each command first checks its arguments with ScriptArgFits and returns without
 * any change when one is out of range; a test then gives false. Map edits write the stored record
 * of a map and, when that map is the current one, the current record too. Edits to the current map
 * then rebuild the occupancy grids and visibility. Commands that change a creature's presence or
 * position rebuild the fighter table before anything reads its slots.
 */
#include "adventure/world_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "adventure/script_faults.h"
#include "adventure/script_op_args.h"
#include "combat/actions/leaving_combat.h"
#include "combat/actions/turn_order_changes.h"
#include "creatures/create_creature.h"
#include "creatures/creature_kinds.h"
#include "engine/frame.h"
#include "engine/graphics.h"
#include "engine/message_log.h"
#include "engine/music.h"
#include "engine/click_sound.h"
#include "engine/page_history.h"
#include "engine/page_history_access.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "frontend/saved_games.h"
#include "map/creature_paths.h"
#include "map/fighter_table.h"
#include "map/free_square.h"
#include "map/map_record.h"
#include "map/map_switching.h"
#include "map/party_vision.h"
#include "map/path_finding.h"
#include "map/square_grids.h"
#include "rules/casting_rules.h"
#include "rules/conditions.h"
#include "rules/formation.h"
#include "rules/positions.h"
#include "rules/recompute_creature.h"
#include "screens/game/game_screen.h"
#include "state/camera.h"
#include "state/casting_services.h"
#include "state/combat_action.h"
#include "state/fighter_slots.h"
#include "state/game_progress.h"
#include "state/map_view_state.h"
#include "state/party_leader.h"
#include "state/script_state.h"
#include "state/turn_order.h"

// References to the combat mark words, so writing a highlight through these names writes
// CreatureMarkWords and HighlightTimer.
int32_t (&CreatureHighlight)[kCreatureCount] = CreatureMarkWords;
int32_t& HighlightFade = HighlightTimer;

namespace {

constexpr int kPixelsPerSquare = 24;
constexpr int kScriptSoundChannel = 22;
constexpr int kDoorSample = 25;
constexpr uint32_t kSourceNone = 31;
constexpr int32_t kLastingDuration = 1000;
constexpr int32_t kWakingSight = 30;
constexpr int32_t kClearTag = 1000;

// Each wrapper passes a range kind and the command's name, which the fit test uses for its debug
// line.
bool CheckCreature(int creature, const char* what) { return ScriptArgFits(kArgCreature, creature, what); }
bool CheckMap(int map, const char* what) { return ScriptArgFits(kArgMap, map, what); }
bool CheckSquare(int x, int y, const char* what) {
  return ScriptArgFits(kArgSquareX, x, what) && ScriptArgFits(kArgSquareY, y, what);
}

bool IsCurrent(int map) { return map == CurrentMapNumber; }

// The record a test reads: the current one for the current map.
const MapRecord& LiveMap(int map) { return IsCurrent(map) ? CurrentMap : StoredMaps[map]; }

// Writes a square of the stored map and, for the current map, of the current record.
void WriteBoth(int map, int layer, int x, int y, int32_t code) {
  StoredMaps[map].At(layer, x, y) = code;
  if (IsCurrent(map)) CurrentMap.At(layer, x, y) = code;
}

// Any word other than the alarm, cleared and local map words falls to spellFlag, so
// kHeaderSpellFlag and an unknown value reach the same field.
int32_t& HeaderWord(MapRecord& m, int which) {
  switch (which) {
    case kHeaderAlarm: return m.alarm;
    case kHeaderCleared: return m.cleared;
    case kHeaderLocalMap: return m.localMapAvailable;
    default: return m.spellFlag;
  }
}

// The same two-record write as WriteBoth, for a header word.
void SetHeaderBoth(int map, int which, int32_t value) {
  HeaderWord(StoredMaps[map], which) = value;
  if (IsCurrent(map)) HeaderWord(CurrentMap, which) = value;
}

bool IsDoor(int32_t code) { return code >= 82 && code <= 85; }

// Only floor codes in these three ranges are removed when a square is cleared: a floor of 100 is
// cleared, one of 107 stays.
bool IsClearedFloor(int32_t code) {
  return (code >= 92 && code <= 106) || (code >= 306 && code <= 375) || (code >= 406 && code <= 475);
}

// A wall that stops walking: any code of the walls layer but stairs and doors.
bool IsBlockingWall(int layer, int32_t code) {
  return layer == kLayerWalls && code != 0 && code != 73 && code != 74 && !IsDoor(code);
}

// Walls, events and all four object levels are zeroed whatever they hold; the floor only when
// IsClearedFloor accepts it.
void ClearSquareOf(MapRecord& m, int x, int y) {
  m.At(kLayerWalls, x, y) = 0;
  m.At(kLayerEvents, x, y) = 0;
  if (IsClearedFloor(m.At(kLayerFloor, x, y))) m.At(kLayerFloor, x, y) = 0;
  for (int layer = kLayerObjects0; layer <= kLayerObjects3; ++layer) m.At(layer, x, y) = 0;
}

// What the map's edits ask of the running game: the party looks again, the
// grids and the sight are rebuilt, and combat is looked for again.
void RefreshAfterMapEdit() {
  // The bound on both counts keeps the index inside FighterSlots if either count is the smaller.
  for (int slot = 0; slot < kPartySize && slot < kFighterSlots; ++slot) FighterSlots[slot].alert = 1;
  BuildOccupancyGrids(-1);
  VisionRefreshFlag = 1;
  ExploringScriptFlag = 1;
  NormaliseMapCells();
  BuildMapVisibility();
}

// The objects of a square taken off it, to be laid out again around it.
struct LiftedObjects {
  // One code for each object level, kLayerObjects0 to kLayerObjects3; 0 is an empty level.
  int32_t codes[4] = {};
};

// Each level is copied and then zeroed, so the square holds no objects once the wall is written
// over it.
LiftedObjects LiftObjects(MapRecord& m, int x, int y) {
  LiftedObjects lifted;
  for (int level = 0; level < 4; ++level) {
    lifted.codes[level] = m.At(kLayerObjects0 + level, x, y);
    m.At(kLayerObjects0 + level, x, y) = 0;
  }
  return lifted;
}

// Lays lifted objects around the square of a map. On a stored map the walled
// square itself would be found again: its levels are held while they are laid.
void LayObjectsAround(int map, int x, int y, const LiftedObjects& lifted) {
  MapRecord* record = MapByNumber(map);
  // With no record for the number, the lifted objects are not laid anywhere.
  if (!record) return;
  int32_t held[4];
  for (int level = 0; level < 4; ++level) {
    held[level] = record->At(kLayerObjects0 + level, x, y);
    // Only empty levels get -1, and only those are set back to 0 afterwards, so codes already on
    // the square are left as they were.
    if (held[level] == 0) record->At(kLayerObjects0 + level, x, y) = -1;
  }
  for (int32_t code : lifted.codes)
    if (code != 0 && SetMapSquareValue(map, x, y, code) == 0)
      ScriptDebugLine("set square: no free square near (%i, %i) for object %i", x, y, code);
  for (int level = 0; level < 4; ++level)
    if (held[level] == 0) record->At(kLayerObjects0 + level, x, y) = 0;
}


}  // namespace

// --- Highlights -------------------------------------------------------------

void ClearCreatureHighlights() {
  for (int32_t& h : CreatureHighlight) h = 0;
}

void HighlightCreature(int creature, int32_t colour, const char* trace) {
  if (!CheckCreature(creature, "highlight")) return;
  if (!ScriptArgFits(kArgColour, colour, "highlight")) return;
  ClearCreatureHighlights();
  // Storing colour + 1 keeps 0 for no highlight: colour 2 is stored as 3.
  CreatureHighlight[creature] = colour + 1;
  if (DebugMode == 1 && trace) LogMessage("%s\r", trace);
  // Each new highlight restarts the fade at kHighlightFrames.
  HighlightFade = kHighlightFrames;
}

// --- Squares and maps ---------------------------------------------------------

void ClearMapSquare(int map, int x, int y) {
  if (!CheckMap(map, "clear square") || !CheckSquare(x, y, "clear square")) return;
  // The door is tested before the clear, since the clear zeroes the walls layer and a later test
  // would find 0.
  if (IsDoor(LiveMap(map).At(kLayerWalls, x, y)))
    PlaySampleAtVolume(kDoorSample, kSoundChannelCount, OptionWords[kOptionAmbientVolume]);
  ClearSquareOf(StoredMaps[map], x, y);
  if (IsCurrent(map)) ClearSquareOf(CurrentMap, x, y);
  // The refresh runs even when the cleared map is not the current one.
  RefreshAfterMapEdit();
}

void RemoveEventNumber(int event, int map) {
  if (!CheckMap(map, "remove event")) return;
  // Only event squares with an empty walls layer lose the event; the same number under a wall is
  // kept.
  auto strip = [event](MapRecord& m) {
    for (int i = 0; i < kMapSquares; ++i)
      if (m.layers[kLayerEvents][i] == event && m.layers[kLayerWalls][i] == 0) m.layers[kLayerEvents][i] = 0;
  };
  strip(StoredMaps[map]);
  if (IsCurrent(map)) strip(CurrentMap);
}

void SetEventNumber(int map, int x, int y, int32_t value) {
  if (!CheckMap(map, "set event") || !CheckSquare(x, y, "set event")) return;
  WriteBoth(map, kLayerEvents, x, y, value);
}

void MarkMapKnown(int map, int x1, int y1, int x2, int y2, bool known) {
  if (!CheckMap(map, "map memory")) return;
  // The rectangle is held to the map's squares.
  const int left = std::max(x1, 0), right = std::min(x2, kMapSide - 1);
  const int top = std::max(y1, 0), bottom = std::min(y2, kMapSide - 1);
  // With x1 greater than x2, or y1 greater than y2, no square changes, but the visibility is still
  // rebuilt.
  for (int x = left; x <= right; ++x)
    for (int y = top; y <= bottom; ++y) MapMemory[map][SquareIndex(x, y)] = known ? 1 : 0;
  BuildMapVisibility();
}

void SetSquareCode(int layer, int map, int x, int y, int32_t code) {
  if (!ScriptArgFits(kArgLayer, layer, "set square")) return;
  if (!CheckSquare(x, y, "set square")) return;
  // The world map is written directly: no objects are lifted and nothing is refreshed.
  if (map == kWorldMapNumber) {
    WorldMap.At(layer, x, y) = code;
    return;
  }
  if (!ScriptArgFits(kArgMapOrWorld, map, "set square")) return;
  const bool current = IsCurrent(map);
  MapRecord& record = current ? CurrentMap : StoredMaps[map];
  LiftedObjects lifted;
  bool relay = false;
  // Objects are lifted only when a blocking wall goes onto a square with no wall and an object on
  // its first level; a code of 73 blocks nothing, so the objects stay under it.
  if (IsBlockingWall(layer, code) && record.At(kLayerWalls, x, y) == 0 && record.At(kLayerObjects0, x, y) != 0) {
    lifted = LiftObjects(record, x, y);
    relay = true;
  }
  // The write comes after the lift, so the new wall never shares the square with the lifted
  // objects.
  record.At(layer, x, y) = code;
  // On a stored map, nothing is refreshed; the lifted objects are laid around the square at once.
  if (!current) {
    if (relay) LayObjectsAround(map, x, y, lifted);
    return;
  }
  // A party member standing on a square that now holds any nonzero wall code is passed to
  // RelocateIfBlocked.
  if (layer == kLayerWalls && code != 0)
    for (int m = 0; m < kPartySize; ++m)
      if (Creatures[m].squareX == x && Creatures[m].squareY == y) RelocateIfBlocked(m);
  RefreshAfterMapEdit();
  // Visibility is built again after the objects are laid, on top of the build in the refresh.
  if (relay) LayObjectsAround(map, x, y, lifted);
  BuildMapVisibility();
}

void SetMapHeaderFlag(int which, int map, int32_t value) {
  if (!CheckMap(map, "map header")) return;
  // The script's index 0, 1 or 2 picks a header word; the index is checked on the next line,
  // before the table is read.
  static const int kWords[kMapFlagWords] = {kHeaderLocalMap, kHeaderSpellFlag, kHeaderCleared};
  if (!ScriptArgFits(kArgMapWord, which, "map header")) return;
  // Any nonzero value is stored as 1, so 5 sets the flag.
  SetHeaderBoth(map, kWords[which], value != 0 ? 1 : 0);
}

bool MapAlarmIsSet(int map) {
  if (!CheckMap(map, "map alarm")) return false;
  // Only a stored 1 counts as set.
  return LiveMap(map).alarm == 1;
}

void SetMapAlarm(int map, int32_t value) {
  if (!CheckMap(map, "map alarm")) return;
  // Only a value of exactly 1 sets the alarm; 2, like 0, clears it.
  SetHeaderBoth(map, kHeaderAlarm, value == 1 ? 1 : 0);
}

// --- Creatures ------------------------------------------------------------------

void SetAllegiance(int first, int last, int32_t side) {
  if (!CheckCreature(first, "allegiance") || !CheckCreature(last, "allegiance")) return;
  // The side is stored plus 1, so side 0 is stored as 1; with first greater than last, no creature
  // changes.
  for (int id = first; id <= last; ++id) Creatures[id].allegiance = side + 1;
}

void SetPresence(int creature, int32_t present) {
  if (!CheckCreature(creature, "presence")) return;
  // Only 1 makes the creature present; any other value takes it off.
  Creatures[creature].present = present == 1 ? 1 : 0;
  // Taken off the map in a battle, it leaves the battle's turn order too:
  // an absent enemy left in the order kept the battle from ever ending.
  if (present != 1) RemoveTurnEntry(creature);
  // The fighter table is rebuilt before the slot lookup below, so the slot is read after the
  // change.
  BuildFighterTable();
  VisionRefreshFlag = 1;
  ResetCreaturePath(creature);
  const int slot = Creatures[creature].fighterSlot;
  // The squares are counted again only if the recorded slot is in range and still names this
  // creature.
  if (slot >= 0 && slot < FighterCount && slot < kFighterSlots && FighterSlots[slot].creature == creature) {
    FighterSlots[slot].unseenSquares = -1;
    CountFighterSquares(slot);
  }
}

void MakeDistracted(int creature) {
  if (!CheckCreature(creature, "distract")) return;
  // Removing first and then adding starts the condition over at kLastingDuration.
  RemoveCondition(creature, kCondDistracted);
  AddCondition(creature, kCondDistracted, kLastingDuration, 0, kSourceNone, 0);
}

void WakeAndAlarm(int creature) {
  if (!CheckCreature(creature, "alarm")) return;
  RemoveCondition(creature, kCondSleeping);
  // A creature with no sight range is given kWakingSight; a range it already has is kept.
  if (Creatures[creature].sight == 0) Creatures[creature].sight = kWakingSight;
  // Distracted and any earlier alarm are removed, so the creature is left with a new alarmed
  // condition.
  RemoveCondition(creature, kCondDistracted);
  RemoveCondition(creature, kCondAlarmed);
  AddCondition(creature, kCondAlarmed, kLastingDuration, 0, kSourceNone, 0);
}

void AlarmAllEnemies() {
  // Only creatures that hold a fighter slot and are enemies are woken; others on the map are
  // untouched.
  for (int s = 0; s < FighterCount && s < kFighterSlots; ++s) {
    const int id = FighterSlots[s].creature;
    if (IsValidCreature(id) && Creatures[id].allegiance == kAllegianceEnemy) WakeAndAlarm(id);
  }
}

void SetCreatureTagNumber(int creature, int32_t number) {
  if (!CheckCreature(creature, "tag")) return;
  char* tag = Creatures[creature].tag;
  constexpr size_t kTagSize = sizeof Creatures[0].tag;
  // kClearTag empties the whole tag rather than numbering it.
  if (number == kClearTag) {
    std::memset(tag, 0, kTagSize);
    return;
  }
  // strnlen stops at kTagSize, so a tag with no zero byte counts as full length.
  const size_t length = strnlen(tag, kTagSize);
  if (length == 0) {
    ScriptDebugLine("tag: creature %i has no tag to number", creature);
    return;
  }
  char digits[16];
  const int count = std::snprintf(digits, sizeof digits, "%i", number);
  // The tag keeps its zero byte: a number that would not fit leaves it as it is.
  if (length - 1 + static_cast<size_t>(count) > kTagSize - 1) {
    ScriptDebugLine("tag: %i does not fit the tag of creature %i", number, creature);
    return;
  }
  // Numbering "Guard1" with 12 writes over the 1 and gives "Guard12"; a negative number brings its
  // sign with it.
  std::memcpy(tag + length - 1, digits, static_cast<size_t>(count));
  // Every byte after the digits is zeroed, so no character of the earlier tag is left past the
  // end.
  std::memset(tag + length - 1 + count, 0, kTagSize - (length - 1 + static_cast<size_t>(count)));
}

bool CreatureIsAlarmed(int creature) {
  if (!CheckCreature(creature, "alarmed test")) return false;
  // FindCondition gives an index of 0 or more when the condition is held.
  return FindCondition(creature, kCondAlarmed) >= 0;
}

void SetFormation(int creature, int32_t leader, int32_t x, int32_t y, int32_t word) {
  if (!CheckCreature(creature, "formation")) return;
  if (!ScriptArgFits(kArgCreatureOrNone, leader, "formation")) return;
  CreatureRecord& c = Creatures[creature];
  // Only the leader is checked; the offsets and the word are stored as given.
  c.leader = leader;
  c.formationX = x;
  c.formationY = y;
  c.formationWords[kHoldFlagWord] = word;
}

void SetDeathScript(int creature, int32_t number) {
  if (!CheckCreature(creature, "death script")) return;
  Creatures[creature].scriptWords[kScriptWordDeathScript] = number;
}

void SendCreatureWalking(int x, int y, int creature) {
  if (!CheckCreature(creature, "walk") || !CheckSquare(x, y, "walk")) return;
  const CreatureRecord& c = Creatures[creature];
  // The path starts from the creature's own square; the remaining arguments are fixed for this
  // command.
  FindCreaturePath(creature, c.squareX, c.squareY, x, y, 0, 0, 1, 0, nullptr, nullptr);
}

void SetMovementWord(int creature, int32_t value) {
  if (CheckCreature(creature, "state word")) Creatures[creature].group = value;
}

void SetTacticWord(int creature, int32_t value) {
  if (CheckCreature(creature, "tactic word")) Creatures[creature].behaviour[kBehaviourSecondTactic] = value;
}

void SetCreatureFacingTo(int creature, int32_t facing) {
  if (!CheckCreature(creature, "facing") || !ScriptArgFits(kArgFacingOrLeader, facing, "facing")) return;
  // Facing 8 turns the creature towards creature 0; any other facing is stored plus 1, so 3 is
  // stored as 4.
  if (facing == kFacingTheLeader) FaceTowardsCreature(creature, 0);
  else Creatures[creature].facing = facing + 1;
  // When the creature is the current speaker, the speaker's saved facing is updated to match.
  if (creature == ScriptSpeaker) ScriptSavedFacing = Creatures[creature].facing;
}

void PlaceCreature(int creature, int map, int x, int y) {
  if (!CheckCreature(creature, "place") || !CheckMap(map, "place") || !CheckSquare(x, y, "place")) return;
  // The path is reset before the move, so no old path runs from the new square.
  ResetCreaturePath(creature);
  CreatureRecord& c = Creatures[creature];
  // The square, the next square and the pixel position are set together; x 5 gives pixelX 120.
  auto put = [&] {
    c.map = map;
    c.squareX = c.nextX = x;
    c.squareY = c.nextY = y;
    c.pixelX = x * kPixelsPerSquare;
    c.pixelY = y * kPixelsPerSquare;
  };
  // On a square another holds (a member onto the leader's, after the party's
  // switch to that map) it stands on the nearest free square instead; on
  // another map it is settled on the party's arrival there.
  if (!IsCurrent(map)) {
    // A party member placed on another map switches the party there first. Another creature's
    // position is only stored, and that map stays where it is.
    if (creature < kPartySize) SwitchLocalMap(map, x, y, c.facing, 0, 0);
    put();
    BuildFighterTable();
    // SettleApart runs only if the switch made that map the current one.
    if (IsCurrent(map)) SettleApart(creature);
    return;
  }
  put();
  // The grids are built before the fighter table and SettleApart, so both see the new square.
  BuildOccupancyGrids(-1);
  SelectedFighterSlot = -1;
  ExploringScriptFlag = 1;
  BuildFighterTable();
  SettleApart(creature);
  // Every fighter's squares are counted again, each party slot is alerted and the spawn block grid
  // is emptied.
  for (int s = 0; s < FighterCount && s < kFighterSlots; ++s) CountFighterSquares(s);
  for (int s = 0; s < kPartySize; ++s) FighterSlots[s].alert = 1;
  std::memset(SpawnBlockGrid, 0, sizeof SpawnBlockGrid);
  // Party vision is updated only when a party member moved.
  if (creature < kPartySize) UpdatePartyVision();
}

void FaceEntryFacing() {
  for (int s = 0; s < FighterCount && s < kFighterSlots; ++s) {
    const int id = FighterSlots[s].creature;
    // Only fighters not on the party's side turn to MapEntryFacing.
    if (IsValidCreature(id) && Creatures[id].allegiance != kAllegianceParty) Creatures[id].facing = MapEntryFacing;
  }
}

bool CreaturePresenceTest(int creature, int32_t mode) {
  if (!CheckCreature(creature, "presence test")) return false;
  if (mode == kTestPresent) return Creatures[creature].present == 1;
  if (mode == kTestAbsent) return Creatures[creature].present != 1;
  // A mode that is neither test passes.
  return true;
}

void ChangeCondition(int32_t mode, int creature, int32_t removed, int32_t added, int32_t value, int32_t duration) {
  if (!CheckCreature(creature, "condition")) return;
  // Mode 1 removes the `removed` condition; any other mode adds `added` with the value and
  // duration. Only the id that is used gets checked.
  const int32_t id = mode == 1 ? removed : added;
  if (!ScriptArgFits(kArgCondition, id, "condition")) return;
  if (mode == 1) RemoveCondition(creature, static_cast<uint32_t>(id));
  else AddCondition(creature, static_cast<uint32_t>(id), duration, value, 0, 0);
  // The change counts at once, in a battle or out of one: a Constitution or
  // a level lost to nothing kills, a Dexterity given back frees.
  RecomputeCreature(creature, 0);
  // A leader felled outside a battle hands the lead to the first standing
  // member, or the party could not walk on; in a battle the victory does.
  if (InCombat == 0 && creature < kPartySize) ReplaceFallenLeader();
}

void SetSightRange(int creature, int32_t range) {
  if (CheckCreature(creature, "sight")) Creatures[creature].sight = range;
}

void CreateScriptCreature(const int32_t (&a)[15]) {
  // The checked words are a[0] map, a[1] and a[2] square, a[3] creature, a[4] kind and a[6] extra
  // levels; the rest are passed as given.
  if (!CheckMap(a[0], "create creature") || !CheckSquare(a[1], a[2], "create creature") ||
      !CheckCreature(a[3], "create creature"))
    return;
  if (!ScriptArgFits(kArgKind, a[4], "create creature")) return;
  // The making costs by the level, and a saved game holds levels up to 100:
  // a script's creature takes at most 60 levels more than its kind's own.
  if (!ScriptArgFits(kArgExtraLevels, a[6], "create creature")) return;
  // a[7] passes 1 only when it is 1. a[8] is inverted: 1 passes 0, and any other value passes 1.
  CreateCreature(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7] == 1 ? 1 : 0, a[8] == 1 ? 0 : 1, a[9], a[10], a[11],
                 a[12], a[13], a[14]);
  // On another map the fighter table is not rebuilt and the creature is not settled.
  if (!IsCurrent(a[0])) return;
  BuildFighterTable();
  SettleApart(a[3]);
}

namespace {

// Whether the fighter slot sees the square of a present party member.
bool SlotSeesParty(int slot) {
  for (int m = 0; m < kPartySize; ++m) {
    const CreatureRecord& c = Creatures[m];
    // Absent members and squares outside the map are skipped, so SquareIndex stays inside the
    // grid.
    if (c.present != 1 || c.squareX < 0 || c.squareX >= kMapSide || c.squareY < 0 || c.squareY >= kMapSide) continue;
    if (FighterSlots[slot].visible[SquareIndex(c.squareX, c.squareY)] == 1) return true;
  }
  return false;
}

}  // namespace

bool GroupSeesParty(int creature) {
  if (!CheckCreature(creature, "group sight")) return false;
  const int32_t leader = Creatures[creature].leader;
  // Only slots from kPartySize on are scanned.
  for (int s = kPartySize; s < FighterCount && s < kFighterSlots; ++s) {
    const int id = FighterSlots[s].creature;
    if (!IsValidCreature(id) || Creatures[id].present != 1) continue;
    // The creature counts, as does any present fighter sharing its leader when that leader is
    // above 0. With leader 12, every fighter led by 12 counts; with leader 0, only the creature
    // itself.
    if (id != creature && !(leader > 0 && Creatures[id].leader == leader)) continue;
    if (SlotSeesParty(s)) return true;
  }
  return false;
}

bool ScriptValueAtLeast(int creature, int32_t value) {
  if (!CheckCreature(creature, "script value")) return false;
  return Creatures[creature].furtherWords[kTalkCountWord] >= value;
}

bool CreatureRangePresent(int a, int b, int32_t mode) {
  if (!CheckCreature(a, "range presence") || !CheckCreature(b, "range presence")) return false;
  // The ends may come in either order: 7 and 3 test creatures 3 to 7.
  const int first = std::min(a, b), last = std::max(a, b);
  // A mode that is neither test passes without looking at any creature.
  if (mode != kTestPresent && mode != kTestAbsent) return true;
  for (int id = first; id <= last; ++id)
    if ((Creatures[id].present == 1) != (mode == kTestPresent)) return false;
  return true;
}

bool CreatureStandsOn(int creature, int x, int y, int map) {
  if (!CheckCreature(creature, "square test")) return false;
  const CreatureRecord& c = Creatures[creature];
  // The square and map are not range checked; values off the map simply fail to match.
  return c.squareX == x && c.squareY == y && c.map == map;
}

void RestoreAndRefill(int creature) {
  if (!CheckCreature(creature, "restore")) return;
  RestoreCreature(creature);
  CreatureRecord& c = Creatures[creature];
  // After RestoreCreature, each of the nine spell levels is refilled to its daily count.
  for (int level = 0; level < 9; ++level) c.spellsLeft[level] = c.spellsPerDay[level];
}

bool CreatureSeesParty(int creature) {
  if (!CheckCreature(creature, "sight test")) return false;
  const int slot = Creatures[creature].fighterSlot;
  // A creature without a valid slot that still names it sees nothing.
  if (slot < 0 || slot >= FighterCount || slot >= kFighterSlots || FighterSlots[slot].creature != creature) return false;
  return SlotSeesParty(slot);
}

void SetGoalWords(int creature, int32_t value, int32_t y, int32_t index) {
  if (!CheckCreature(creature, "goal")) return;
  if (!ScriptArgFits(kArgGoalWord, index, "goal")) return;
  CreatureRecord& c = Creatures[creature];
  // Index 0 and 1 set the first waypoint's x and y, and 2 sets destinationX.
  int32_t* words[kGoalWords] = {&c.patrol[0][kWaypointX], &c.patrol[0][kWaypointY], &c.destinationX};
  *words[index] = value;
  // destinationY is written only for y of 1 or more; 0 or less leaves it.
  if (y >= 1) c.destinationY = y;
}

void SetBehaviourWord(int creature, int32_t table, int32_t index, int32_t value) {
  // The table is passed to the index test, so the index is checked against the table it names.
  if (!CheckCreature(creature, "behaviour") || !ScriptArgFits(kArgBehaviourTable, table, "behaviour") ||
      !ScriptArgFits(kArgBehaviourIndex, index, "behaviour", table))
    return;
  CreatureRecord& c = Creatures[creature];
  // The percentages table writes behaviour; the other table writes scriptWords.
  if (table == kBehaviourPercentages) c.behaviour[index] = value;
  else c.scriptWords[index] = value;
}

// --- Camera -----------------------------------------------------------------------

void ScriptScrollTo(int creature) {
  // -1 returns with no debug line; any other number is checked.
  if (creature == -1) return;
  if (CheckCreature(creature, "scroll")) StrictScrollTo(creature, -1, -1);
}

void HighlightTalker(int32_t colour) {
  if (ScriptSpeaker == -1) return;
  // The trace string is logged only in debug mode, and the view then scrolls to the speaker.
  HighlightCreature(ScriptSpeaker, colour, "(Cycle 5).");
  ScriptScrollTo(ScriptSpeaker);
}

void CentreViewOnCreature(int creature) {
  if (!CheckCreature(creature, "centre view")) return;
  const CreatureRecord& c = Creatures[creature];
  // The centre is the pixel position plus half the footprint: pixelX 240, width 2 and a view 640
  // wide give 240 + 24 - 320 = -56, which ClampCamera then limits.
  ViewOriginX = c.pixelX + c.footprintWidth.current * kPixelsPerSquare / 2 - ViewWidth() / 2;
  ViewOriginY = c.pixelY + c.footprintHeight.current * kPixelsPerSquare / 2 - ViewHeight() / 2;
  ClampCamera();
}

void CentreViewOnCurrentCharacter() {
  // The unsigned compare sends any leader number at or above kPartySize to creature 0.
  CentreViewOnCreature(PartyLeader < static_cast<uint32_t>(kPartySize) ? static_cast<int>(PartyLeader) : 0);
}

void CentreViewOnFocusSquare() {
  // The focus square's corner, not its middle, is put at the centre of the view.
  ViewOriginX = FocusSquareX * kPixelsPerSquare - ViewWidth() / 2;
  ViewOriginY = FocusSquareY * kPixelsPerSquare - ViewHeight() / 2;
  ClampCamera();
}

// --- Sound and music --------------------------------------------------------------

void PlayScriptSound(int sound) {
  if (!ScriptArgFits(kArgSound, sound, "sound")) return;
  // Sounds 12 to 26 use the ambient volume and the others the sound volume; a volume of 0 or less
  // plays nothing.
  const int volume = OptionWords[sound >= 12 && sound <= 26 ? kOptionAmbientVolume : kOptionSoundVolume];
  if (volume <= 0) return;
  // The one script channel is stopped first, so a new script sound cuts off the last.
  StopChannel(kScriptSoundChannel);
  PlaySound(sound, kScriptSoundChannel, 1, volume);
}

void SwitchScriptMusic(int track) {
  if (!ScriptArgFits(kArgTrack, track, "music")) return;
  // With music volume 0, or the same track asked for, nothing changes.
  if (OptionWords[kOptionMusicVolume] == 0 || track == CurrentMusicTrack) return;
  // The playing track's position is saved before it stops, for tracks 1 to kMusicTrackCount - 1.
  if (CurrentMusicTrack > 0 && CurrentMusicTrack < kMusicTrackCount)
    MusicTrackPositions[CurrentMusicTrack] = GetMusicPosition();
  StopMusic();
  // Track 0 stops the music without starting another.
  if (track != 0) PlayMusic(track, 0, 1);
}

void ForgetMusicPosition(int track) {
  if (!ScriptArgFits(kArgTrack, track, "forget music")) return;
  MusicTrackPositions[track] = 0;
}

// --- Game flow and saving --------------------------------------------------------

void EndTheGame() {
  // The running flag is cleared and the main menu becomes the first page shown.
  GameRunningFlag = 0;
  GameEndedFlag = 1;
  SetFirstPage("Main Menu", kPageMainMenu, -1);
  ScreenMode = kModePageView;
  ResetHover();
}

int SaveToNewSlot() {
  // An Ironman game returns -1 before any slot is sought.
  if (OptionWords[kOptionIronmanMode] != 0) return -1;
  const int result = WriteSavedGame(FindFreeSaveSlot());
  if (result != kSaveOk) ScriptDebugLine("save: %s", SavedGameMessage(result));
  return result;
}

int SaveWithPartyAt(int map, int x, int y, int32_t facing) {
  if (OptionWords[kOptionIronmanMode] != 0) return -1;
  if (!CheckMap(map, "save elsewhere") || !CheckSquare(x, y, "save elsewhere")) return -1;
  if (!ScriptArgFits(kArgFacing, facing, "save elsewhere")) return -1;
  // The map being left keeps its edits in its stored record, as a map switch
  // would; the running game is put back as it was after the save.
  if (CurrentMapNumber >= 0 && CurrentMapNumber < kStoredMapCount) StoredMaps[CurrentMapNumber] = CurrentMap;
  // These copies are in static storage, and each call overwrites them.
  static MapRecord keptMap;
  static CreatureRecord keptParty[kPartySize];
  keptMap = CurrentMap;
  const int32_t keptNumber = CurrentMapNumber;
  // Only the first kPartySize creatures are kept and put back.
  std::copy(Creatures, Creatures + kPartySize, keptParty);
  CurrentMapNumber = map;
  CurrentMap = StoredMaps[map];
  // Every party member is put on the one square with the given facing plus 1.
  for (int m = 0; m < kPartySize; ++m) {
    CreatureRecord& c = Creatures[m];
    c.map = map;
    c.squareX = c.nextX = x;
    c.squareY = c.nextY = y;
    c.pixelX = x * kPixelsPerSquare;
    c.pixelY = y * kPixelsPerSquare;
    c.facing = facing + 1;
  }
  // The save refuses a place the load would: a map the adventure does not
  // save, or a square outside the map.
  const int result = WriteSavedGame(FindFreeSaveSlot());
  if (result != kSaveOk) ScriptDebugLine("save elsewhere: map %i square (%i, %i): %s", map, x, y, SavedGameMessage(result));
  // The map, its number and the party are put back whatever the save's result.
  CurrentMap = keptMap;
  CurrentMapNumber = keptNumber;
  std::copy(keptParty, keptParty + kPartySize, Creatures);
  return result;
}
