// The keypad: the selected member walks one square at a time while a
// direction key is held (or the hold-to-walk cursor points), and in combat
// the acting fighter moves, steps or acts on the creature in the key's
// direction.
#include "combat/actions/action_executor.h"
#include "combat/actions/walking.h"
#include "combat/turns/turn_routines.h"
#include "engine/frame.h"
#include "engine/message_log.h"
#include "engine/ui_input.h"
#include "engine/widgets.h"
#include "map/fighter_tests.h"
#include "map/map_record.h"
#include "map/movement_rules.h"
#include "map/party_walk.h"
#include "map/path_finding.h"
#include "map/square_grids.h"
#include "rules/conditions.h"
#include "rules/creature_record.h"
#include "rules/formation.h"
#include "screens/game/action_menu.h"
#include "screens/game/action_state.h"
#include "screens/game/combat_orders.h"
#include "screens/game/map_input.h"
#include "screens/game/map_input_routines.h"
#include "screens/game/shared_routines.h"
#include "state/camera.h"
#include "state/turn_order.h"
#include "state/casting_services.h"
#include "state/combat_action.h"
#include "state/fighter_slots.h"
#include "state/map_view_state.h"
#include "state/threat_grids.h"

// Set to 1 in a frame where ExploringStep found a direction, even when the step itself is then
// refused. Only the exploring path touches it.
uint8_t KeypadWalkFlag = 0;

namespace {

struct KeypadStep {
  int key, dx, dy;
};
// Each key code paired with its step. When several keys are held, the first in this table wins.
constexpr KeypadStep kSteps[8] = {{0x48, 0, -1}, {0x50, 0, 1},  {0x4B, -1, 0}, {0x4D, 1, 0},
                                  {0x4F, -1, 1}, {0x51, 1, 1},  {0x47, -1, -1}, {0x49, 1, -1}};
// The hold-to-walk cursor's arrows 20 to 27 as steps.
constexpr int kArrowDx[8] = {-1, 1, 0, 0, 1, -1, 1, -1};
// Indexed by CursorShape - 20. Example: shape 24 gives (1, -1), up and right.
constexpr int kArrowDy[8] = {0, 0, -1, 1, -1, -1, 1, 1};
constexpr int32_t kStairsUp = 73, kStairsDown = 74;
constexpr int32_t kCodeBullRushImmune = 22;

bool Has(int c, uint32_t id) { return FindCondition(c, id) >= 0; }

// The held direction key, latched or not; false when none is held.
bool HeldDirection(int* dx, int* dy) {
  for (const KeypadStep& s : kSteps) {
    if (!KeyHeld(s.key)) continue;
    *dx = s.dx;
    *dy = s.dy;
    return true;
  }
  return false;
}

void LatchKeypad() {
  for (const KeypadStep& s : kSteps) LatchKey(s.key);
}

void ExploringStep() {
  const int m = static_cast<int>(SelectedMember);
  if (!IsValidCreature(m)) return;
  CreatureRecord& c = Creatures[m];
  const int slot = GetFighterSlot(m);
  if (slot < 0 || slot >= kFighterSlots) return;
  // Still means the member stands on its next square, so no step is under way.
  const bool still = c.squareX == c.nextX && c.squareY == c.nextY;
  // A keypad step is over once the member stands again.
  if (KeypadStepActive == 1 && still && FighterSlots[slot].pathIndex == -1) KeypadStepActive = 0;
  KeypadWalkFlag = 0;
  int dx = 0, dy = 0;
  bool chosen = false;
  // With hold-to-walk on, an arrow cursor takes precedence over the keys.
  if (WalkCursorOn == 1 && CursorShape >= 20 && CursorShape <= 27) {
    dx = kArrowDx[CursorShape - 20];
    dy = kArrowDy[CursorShape - 20];
    chosen = true;
  } else {
    chosen = HeldDirection(&dx, &dy);
  }
  if (!chosen) return;
  KeypadWalkFlag = 1;
  const int x = c.squareX + dx, y = c.squareY + dy;
  // No new step while the member moves, a step is active, a path is pending or the square is
  // unexplored. The flag above is already set all the same.
  if (!still || KeypadStepActive == 1 || !SquareExplored(x, y) || FighterSlots[slot].pathIndex != -1) return;
  const int32_t wall = CurrentMap.At(kLayerWalls, x, y);
  // Stairs change the map, using the four object layers of that square, after the walk cursor is
  // turned off and the keys are latched.
  if (wall == kStairsUp || wall == kStairsDown) {
    WalkCursorOn = 0;
    LatchKeypad();
    ChangeMapWithSound(CurrentMap.At(kLayerObjects0, x, y), CurrentMap.At(kLayerObjects1, x, y),
                       CurrentMap.At(kLayerObjects2, x, y), CurrentMap.At(kLayerObjects3, x, y));
    return;
  }
  // A step onto a square another creature holds is no step: the member stays
  // and the party keeps its places, as a walk stopping short there would.
  if (WalkCursorOn != 1 && WalkMayNotEndAt(m, x, y)) return;
  // With hold-to-walk, the path runs to the map cursor's square instead of the adjacent one.
  const int toX = WalkCursorOn == 1 ? MapCursorX : x, toY = WalkCursorOn == 1 ? MapCursorY : y;
  if (FindCreaturePath(m, c.squareX, c.squareY, toX, toY, 0, 0, 0, 0, nullptr, nullptr) != kPathFound) return;
  CancelPendingWalk();
  ScreenMode = kModeExploring;
  ViewIdle = 0;
  KeypadStepActive = 1;
}

// The creature in the key's direction, when it is an enemy of the fighter.
int EnemyAt(int fighter, int x, int y) {
  const int c = CreatureAtSquare(x, y, fighter);
  return c != -1 && AreEnemies(fighter, c) ? c : -1;
}

void CombatStep() {
  const int fighter = CurrentFighter();
  // Acts only on the player's turn with no action already chosen.
  if (!IsValidCreature(fighter) || CombatState != kStatePlayerTurn || CombatAction.actionCode != 0) return;
  int dx = 0, dy = 0;
  if (!HeldDirection(&dx, &dy)) return;
  const CreatureRecord& c = Creatures[fighter];
  const int x = c.squareX + dx, y = c.squareY + dy;
  if (!CurrentMap.Inside(x, y)) return;
  const CombatActionState& a = CombatAction;
  const int32_t pending = PendingPanelAction;
  if (pending == -1) {
    const int sq = SquareIndex(x, y);
    const int32_t wall = CurrentMap.At(kLayerWalls, x, y);
    // On such a square the key can only attack an enemy there, and needs the five-foot step still
    // unused and an attack allowed. Otherwise it does nothing.
    if (BlockedGrid[sq] != kSquareFlooded || (wall >= 46 && wall <= 55)) {
      const int enemy = EnemyAt(fighter, x, y);
      const bool permitted = AttackPermitted();
      if (enemy == -1 || a.fiveFootStepTaken != 0 || !permitted || !IsTargetValid(fighter, enemy)) return;
      LatchKeypad();
      IssuePlayerOrder(kActionNextAttack, enemy);
      return;
    }
    const int other = CreatureAtSquare(x, y, fighter);
    // On open ground a friend blocks the step, and an enemy is attacked under the same rules.
    if (other != -1) {
      const bool permitted = AttackPermitted();
      if (!AreEnemies(fighter, other) || a.fiveFootStepTaken != 0 || !permitted || !IsTargetValid(fighter, other))
        return;
      LatchKeypad();
      IssuePlayerOrder(kActionNextAttack, other);
      return;
    }
    // A move needs more than 4 moves left, no five-foot step taken and no disabling condition.
    // Only a square a path reaches is ordered.
    if (a.movesLeft <= 4 || a.fiveFootStepTaken != 0 || HasDisablingCondition(fighter)) return;
    if (FindCreaturePath(fighter, c.squareX, c.squareY, x, y, 0, 0, 0, 0, nullptr, nullptr) != kPathFound) return;
    if (DebugMode == 1) LogMessage("Scroll to %i - %i - %i\r", fighter, -1, -1);
    OrderMoveAlongPath(fighter);
    return;
  }
  if (pending == kActFiveFootStep) {
    const int32_t mark = ArrowGrid[SquareIndex(x, y)];
    // A five-foot step goes only to a square whose arrow mark is 25 to 32.
    if (mark < 25 || mark > 32) return;
    LatchKeypad();
    OrderFiveFootStep(fighter, x, y);
    return;
  }
  const int enemy = EnemyAt(fighter, x, y);
  if (enemy == -1) return;
  const CreatureRecord& t = Creatures[enemy];
  const bool adjacent = AreAdjacent(fighter, enemy);
  int32_t code = -1;
  switch (pending) {
    case kActCoupDeGrace:
      // A coup de grace needs a paralyzed or sleeping target without the never-helpless
      // protection. It is carried out as a melee attack with CoupDeGraceAction set.
      if ((Has(enemy, kCondParalyzed) || Has(enemy, kCondSleeping)) && GetProtectionValue(enemy, kCodeNeverHelpless) != 1) {
        CoupDeGraceAction = 1;
        code = kActionMeleeAttack;
      }
      break;
    case kActBullRush:
      // Example: a fighter of size 2 can bull rush a target of size 3 at most, and only if the
      // facing square is free.
      if (t.size.current <= c.size.current + 1 && GetProtectionValue(enemy, kCodeBullRushImmune) != 1 &&
          IsFacingSquareFree(fighter, enemy))
        code = kActionBullRush;
      break;
    case kActGrapple:
      if (adjacent && GetProtectionValue(enemy, kCodeCannotBeGrappled) != 1 && !Has(enemy, kCondDancing) &&
          !Has(enemy, kCondGrappling)) {
        SettleMoveAfterAction();
        code = kActionGrapple;
      }
      break;
    case kActWakeSomeone:
      if (adjacent && Has(enemy, kCondSleeping)) code = kActionWake;
      break;
    default:
      break;
  }
  // A refused order keeps the pending panel action and the keys unlatched, so another direction
  // can be tried.
  if (code == -1) return;
  LatchKeypad();
  PendingPanelAction = -1;
  IssuePlayerOrder(code, enemy);
}

}  // namespace

void KeypadWalk() {
  // In battle the exploring step is ended and the keys work on the acting fighter. Otherwise they
  // move the selected member.
  if (InCombat == 1) {
    // A step of the exploring party is over once a battle has begun: the
    // panels and their keys are back.
    KeypadStepActive = 0;
    CombatStep();
  } else {
    ExploringStep();
  }
}
