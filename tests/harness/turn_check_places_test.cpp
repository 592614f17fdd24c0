// The battle check's cases of where creatures stand: where a charge stops
// and strikes from, the creatures an area reaches and holds, and the
// flanking bonus of a melee roll.
#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "combat/actions/action_executor.h"
#include "combat/resolution/attack_resolution.h"
#include "combat/resolution/combat_sequencer.h"
#include "harness/turn_check_cases.h"
#include "harness/turn_check_moves.h"
#include "map/area_shapes.h"
#include "map/square_grids.h"
#include "rules/attack_profile.h"
#include "rules/breakdown_sources.h"
#include "rules/conditions.h"
#include "rules/creature_record.h"
#include "rules/item_tables.h"
#include "rules/modifier_list.h"
#include "rules/record_words.h"
#include "state/current_cast.h"

namespace turn_cases {

// Builds the list of place cases once and hands every caller the same vector. Each case gives a
// title, a kind word and a phrase, then a lambda run with the fighter and its foe. The cases under
// "Within the rules" leave the kind and the phrase empty.
const std::vector<Case>& PlaceCases() {
  // As a function-local static, the vector is built on the first call and never rebuilt. The
  // lambdas capture only `f`, `others` or nothing, so they hold no state between runs.
  static const std::vector<Case> cases = {
      // Charges, areas and turnings.
      {"a charge runs on past its first square beside its target", "charge", "runs on from 33,20",
       [](int f, int foe) { ChargeOver(f, foe, {0, 0}, {3, 0}, {{1, 0}, {2, 0}, {3, 0}, {3, 1}}); }},
      {"a charge set off beside its target runs on past its first square beside it", "charge", "runs on from 33,20",
       [](int f, int foe) { ChargeOver(f, foe, {3, -1}, {3, 0}, {{3, 0}, {3, 1}}); }},
      {"a charge laid past its first square beside its target", "charge", "laid to run on to 33,21",
       [](int f, int foe) { ChargeOver(f, foe, {0, 0}, {3, 1}, {{1, 0}, {2, 0}, {3, 0}}); }},
      {"a charge laid past its first square beside its target, along the target's row", "charge",
       "laid to run on to 34,21", [](int f, int foe) { ChargeOver(f, foe, {0, 1}, {4, 1}, {{1, 1}, {2, 1}, {3, 1}}); }},
      // A charge's line runs straight over squares open to it.
      {"a charge turns off its straight line", "charge", "turns off its straight line from 32,19 to 32,20",
       [](int f, int foe) { ChargeOver(f, foe, {0, -1}, {3, 0}, {{1, -1}, {2, -1}, {2, 0}, {3, 0}}); }},
      {"a charger whose record gives a footprint of none runs through a creature of none", "charge",
       "runs onto 32,20, where creature",
       [](int f, int foe) {
         // The start is (30,20) plus (0,0), and the foe stands on (34,20). The steps pay for
         // 31,20, 32,20 and 33,20, the last of them beside the foe. `onTheWay` runs before the
         // charge, so the charger's own footprint is already zero when it passes 32,20.
         ChargeOver(f, foe, {0, 0}, {3, 0}, {{1, 0}, {2, 0}, {3, 0}}, true, [f] {
           // This zeroes the charger's record, not the ally's; the chained assignment sets width
           // and height together.
           Creatures[f].footprintWidth.current = Creatures[f].footprintHeight.current = 0;
           // 32,20 is the second paid square ((30,20) plus (2,0)). The ally's footprint is 0 too,
           // so the phrase expects the charger to run onto it.
           PutOn(AllyOf(f), 32, 20, 0);
         });
       }},
      {"a Large charger's lower row runs over a creature", "charge", "runs onto 32,21, where creature",
       [](int f, int foe) {
         // The charge is laid to (2,0), so a 2-by-2 charger stops on 32,20 and also covers 33,20,
         // beside the foe. Its lower row passes 31,21 and 32,21.
         ChargeOver(f, foe, {0, 0}, {2, 0}, {{1, 0}, {2, 0}}, true, [f] {
           // The footprint is set inside `onTheWay`, so the charge is laid with the Large size
           // already in place.
           Creatures[f].footprintWidth.current = Creatures[f].footprintHeight.current = 2;
           // The ally stands on 32,21, on the charger's lower row, not on the squares the steps
           // name.
           PutOn(AllyOf(f), 32, 21);
         });
       }},
      {"a charge runs over a wall", "charge", "runs onto 32,20, no open floor",
       [](int f, int foe) {
         // The wall goes on 32,20, the second paid square.
         ChargeOver(f, foe, {0, 0}, {3, 0}, {{1, 0}, {2, 0}, {3, 0}}, true, [] {
           // The wall layer of the map and BlockedGrid are both set, so each of them reads 32,20
           // as closed.
           CurrentMap.At(kLayerWalls, 32, 20) = 1;
           BlockedGrid[SquareIndex(32, 20)] = kSquareBlocked;
         });
       }},
      {"a charge runs through an insect plague", "charge", "runs onto 31,20 in an insect plague",
       [](int f, int foe) {
         // The insect plague lies on 31,20, the first paid square of the charge.
         ChargeOver(f, foe, {0, 0}, {3, 0}, {{1, 0}, {2, 0}, {3, 0}}, true,
                    [] { MagicAreaGrid[SquareIndex(31, 20)].kind = kEffectInsectPlague; });
       }},
      {"a charge runs through a solid area", "charge", "runs onto 33,20 in a solid area",
       [](int f, int foe) {
         // The solid area lies on 33,20, the last paid square, the one beside the foe.
         ChargeOver(f, foe, {0, 0}, {3, 0}, {{1, 0}, {2, 0}, {3, 0}}, true,
                    [] { MagicAreaGrid[SquareIndex(33, 20)].kind = kEffectSolid; });
       }},
      {"a charge runs over difficult floor of code 123", "charge", "runs onto 32,20, difficult floor",
       [](int f, int foe) {
         // Floor code 123 on the second paid square. The next case repeats this with 124, so each
         // code is checked alone on the same square.
         ChargeOver(f, foe, {0, 0}, {3, 0}, {{1, 0}, {2, 0}, {3, 0}}, true,
                    [] { CurrentMap.At(kLayerFloor, 32, 20) = 123; });
       }},
      {"a charge runs over difficult floor of code 124", "charge", "runs onto 32,20, difficult floor",
       [](int f, int foe) {
         ChargeOver(f, foe, {0, 0}, {3, 0}, {{1, 0}, {2, 0}, {3, 0}}, true,
                    [] { CurrentMap.At(kLayerFloor, 32, 20) = 124; });
       }},
      {"a fireball takes a creature 5 squares east of its centre", "area",
       "a burst of spell 31 reaching 4 squares from 20,15 takes creature",
       [](int f, int foe) { AreaUse(f, 31, kMetamagicNone, foe, 5, 0); }},
      {"a fireball takes a creature 4 squares west of its centre, 5 from its corner", "area", ", 5 squares away",
       [](int f, int foe) { AreaUse(f, 31, kMetamagicNone, foe, -4, 0); }},
      {"an Entangle takes a creature 4 squares north of its centre, 5 from its corner", "area",
       "a burst of spell 0 reaching 4 squares", [](int f, int foe) { AreaUse(f, 0, kMetamagicNone, foe, 0, -4); }},
      {"a widened fireball takes a creature 8 squares west of its centre, 9 from its corner", "area",
       "a burst of spell 31 reaching 8 squares", [](int f, int foe) { AreaUse(f, 31, kMetamagicWidened, foe, -8, 0); }},
      {"a fireball takes a creature 4 squares east and 2 south, 5 by the diagonals", "area", ", 5 squares away",
       [](int f, int foe) { AreaUse(f, 31, kMetamagicNone, foe, 4, 2); }},
      {"a Bless round its caster takes a creature 7 squares off", "area", "a burst of spell 105 reaching 6 squares",
       [](int f, int foe) { AreaUse(f, 105, kMetamagicNone, foe, 7, 0); }},
      {"a cone of cold takes a creature 7 squares west", "area", "a cone of spell 60 reaching 6 squares",
       [](int f, int foe) { AreaUse(f, 60, kMetamagicNone, foe, -7, 0); }},
      {"a Large caster's cone of cold takes a creature 8 squares east of its first square", "area", ", 7 squares away",
       [](int f, int foe) {
         // Only the width grows to 2. The phrase counts 7 squares from the caster's second column,
         // one less than the offset of 8 from its first square.
         Creatures[f].footprintWidth.current = 2;
         AreaUse(f, 60, kMetamagicNone, foe, 8, 0);
       }},
      {"a lightning bolt takes a creature 12 squares on", "area", "a rectangle of spell 32 reaching 11 squares",
       [](int f, int foe) { AreaUse(f, 32, kMetamagicNone, foe, 0, 12); }},
      {"Turn Undead takes an undead 5 squares off", "area", "a cone of spell 998 reaching 4 squares",
       [](int f, int foe) {
         Creatures[foe].type = kTypeUndead;
         AreaUse(f, kSpellTurnUndead, kMetamagicNone, foe, 0, 5);
       }},
      {"a Medium creature's line of fire takes a creature 9 squares off", "area", "a line of spell 999 reaching 8",
       [](int f, int foe) { BreathOn(f, foe, 12, 3, 9); }},
      {"a Medium creature's cone of fire takes a creature 5 squares off", "area", "a cone of spell 999 reaching 4",
       [](int f, int foe) { BreathOn(f, foe, 1, 3, 5); }},
      {"a Large creature's cone of fire takes a creature 7 squares off", "area", "a cone of spell 999 reaching 6",
       [](int f, int foe) { BreathOn(f, foe, 1, 4, 7); }},
      {"a Huge creature's cone of fire takes a creature 9 squares off", "area", "a cone of spell 999 reaching 8",
       [](int f, int foe) { BreathOn(f, foe, 1, 5, 9); }},
      {"Turn Undead takes a creature that is not undead", "turning", "of type 5, not undead",
       [](int f, int foe) {
         // Type 5 is the non-undead type the phrase names. The foe stands one square east, well
         // inside the cone, so only its type is at stake.
         Creatures[foe].type = 5;
         AreaUse(f, kSpellTurnUndead, kMetamagicNone, foe, 1, 0);
       }},
      {"a charge's blow from two squares off its target", "charge", "after its charge, not beside it",
       [](int f, int foe) {
         // Two charge squares are paid first, so the blow that follows belongs to a charge.
         Walk(f, 2, kActionCharge);
         // The foe is put right of the fighter, or left of it at the map's edge.
         Beside(foe, f);
         // The foe is moved one more square in the direction it already lies, leaving one empty
         // square between them. For example, a fighter on x 10 puts the foe on 11, and the foe is
         // then moved to 12.
         Creatures[foe].squareX += Creatures[foe].squareX > Creatures[f].squareX ? 1 : -1;
         // A single main-hand blow at the foe, now two squares off.
         Attack(f, foe, Blows(kEntryMainHand, 1));
       }},
      // Cones measured by their templates, lines by their straight length.
      {"a cone of cold takes a creature 5 squares east and 5 north, 7 by its template", "area",
       "a cone of spell 60 reaching 6 squares from 20,15 takes creature",
       [](int f, int foe) { AreaUse(f, 60, kMetamagicNone, foe, 5, -5); }},
      {"Turn Undead takes an undead 4 squares west and 4 south, 6 by its template", "area", ", 6 squares away",
       [](int f, int foe) {
         // At (-4,4) the undead lies 6 by the template, past the reach of 4 the turning is
         // reported with.
         Creatures[foe].type = kTypeUndead;
         AreaUse(f, kSpellTurnUndead, kMetamagicNone, foe, -4, 4);
       }},
      {"a widened cone of cold takes a creature 10 squares east, past the cones' window", "area",
       "reaching 12 squares from 20,15 takes creature",
       [](int f, int foe) { AreaUse(f, 60, kMetamagicWidened, foe, 10, 0); }},
      {"a Medium creature's line of fire takes a creature 7 squares east and 6 south, 9 along the line", "area",
       "a line of spell 999 reaching 8 squares", [](int f, int foe) {
         // Attack kind 12 and size 3 make the fighter the title's Medium line of fire. The foe at
         // (7,6) lies about 9.2 squares off by the straight length, past 8.
         Creatures[f].special[kSpecialAttackKind] = 12;
         Creatures[f].size.current = 3;
         AreaUse(f, kSpellSpecialAttack, kMetamagicNone, foe, 7, 6);
       }},
      {"a Large creature's line of fire takes a creature 9 squares east and 9 south, 12.7 along the line", "area",
       "reaching 12 squares from 20,15 takes creature", [](int f, int foe) {
         // The same line for size 4. The title's 12.7 is the square root of 9² + 9² = 162, past
         // the reach of 12.
         Creatures[f].special[kSpecialAttackKind] = 12;
         Creatures[f].size.current = 4;
         AreaUse(f, kSpellSpecialAttack, kMetamagicNone, foe, 9, 9);
       }},
      {"a cone of cold laid as a line takes a creature 7 squares west", "area", "a line of spell 60 reaching 6",
       [](int f, int foe) {
         // Row 60 is turned into a line for this one use and set back to a cone right after. Every
         // later case that uses spell 60 still gets a cone.
         SpellTable[60].target = kAimLine;
         AreaUse(f, 60, kMetamagicNone, foe, -7, 0);
         SpellTable[60].target = kAimCone;
       }},
      // Every creature an area plainly holds is taken, as its sides say.
      {"a fireball leaves out a creature 4 squares east of its centre", "area",
       "a burst of spell 31 reaching 4 squares from 20,15 holds creature",
       [](int f, int foe) { AreaUse(f, 31, kMetamagicNone, {{foe, 4, 0, false}}, {{6, 6}}); }},
      {"a fireball leaves out a creature 3 squares south, a wall on its edge 4 squares east", "area",
       "a burst of spell 31 reaching 4 squares from 20,15 holds creature",
       [](int f, int foe) { AreaUse(f, 31, kMetamagicNone, {{foe, 0, 3, false}}, {{4, 0}}); }},
      {"a fireball at the map's lower edge leaves out a creature 2 squares east", "area",
       "a burst of spell 31 reaching 4 squares from 20,27 holds creature",
       [](int f, int foe) { AreaUse(f, 31, kMetamagicNone, {{foe, 2, 0, false}}, {}, {20, 27}); }},
      {"a fireball leaves out a creature of no footprint 2 squares east", "area", "and leaves it out",
       [](int f, int foe) { AreaUse(f, 31, kMetamagicNone, {{foe, 2, 0, false, 0}}); }},
      {"a widened Bless round its caster takes a creature 11 squares west, past the bursts' window", "area",
       "a burst of spell 105 reaching 12 squares from 20,15 takes creature",
       [](int f, int foe) { AreaUse(f, 105, kMetamagicWidened, foe, -11, 0); }},
      {"a cone of cold leaves out a creature 4 squares east, walls past it", "area",
       "a cone of spell 60 reaching 6 squares from 20,15 holds creature",
       [](int f, int foe) { AreaUse(f, 60, kMetamagicNone, {{foe, 4, 0, false}}, {{5, 0}, {0, 1}}); }},
      {"a widened fireball leaves out a Large creature 8 squares west of its centre by its near corner", "area",
       "and leaves it out", [](int f, int foe) { AreaUse(f, 31, kMetamagicWidened, {{foe, -8, 0, false, 2}}); }},
      {"a cone of cold leaves out a creature 6 squares west", "area",
       "a cone of spell 60 reaching 6 squares from 20,15 holds creature",
       [](int f, int foe) { AreaUse(f, 60, kMetamagicNone, {{foe, -6, 0, false}}, {{-3, -2}}); }},
      {"a cone of cold leaves out a creature 4 squares east and 4 south, 6 by its template", "area",
       "and leaves it out", [](int f, int foe) { AreaUse(f, 60, kMetamagicNone, {{foe, 4, 4, false}}); }},
      {"a cone of cold leaves out a creature 1 square north and 3 west, at its side", "area", "and leaves it out",
       [](int f, int foe) { AreaUse(f, 60, kMetamagicNone, {{foe, -3, -1, false}}); }},
      {"a Large caster's cone of cold leaves out a creature 7 squares east of its first square", "area",
       "from 21,15 holds creature",
       [](int f, int foe) {
         // The caster is widened to two columns, so the cone is measured from 21,15, as the phrase
         // shows. The creature 7 east of the first square is then 6 off, at the cone's edge.
         Creatures[f].footprintWidth.current = 2;
         AreaUse(f, 60, kMetamagicNone, {{foe, 7, 0, false}});
       }},
      {"Turn Undead leaves out an undead 3 squares north", "area", "a cone of spell 998 reaching 4 squares",
       [](int f, int foe) {
         // The creature is undead, so it is left out only because of where it stands, 3 squares
         // north.
         Creatures[foe].type = kTypeUndead;
         AreaUse(f, kSpellTurnUndead, kMetamagicNone, {{foe, 0, -3, false}});
       }},
      {"a Huge creature's cone of fire leaves out a creature 5 squares west and 5 north", "area",
       "a cone of spell 999 reaching 8 squares",
       [](int f, int foe) {
         // Kind 1 with size 5 is the title's Huge cone of fire, reaching 8. At (-5,-5) the
         // creature lies inside that reach.
         Creatures[f].special[kSpecialAttackKind] = 1;
         Creatures[f].size.current = 5;
         AreaUse(f, kSpellSpecialAttack, kMetamagicNone, {{foe, -5, -5, false}});
       }},
      {"a Bless round its caster leaves out an ally 6 squares south", "area",
       "a burst of spell 105 reaching 6 squares from 20,15 holds creature",
       [](int f, int) { AreaUse(f, 105, kMetamagicNone, {{AllyOf(f), 0, 6, false}}); }},
      {"a burst round its caster for its enemies leaves out a foe", "area", "a burst of spell 104 reaching 6",
       [](int f, int foe) { AreaUse(f, 104, kMetamagicNone, {{foe, -5, 1, false}}); }},
      {"a mass cure leaves out a living ally", "area", "a burst of spell 153 reaching 3",
       [](int f, int) {
         // The ally is made living (type 5), which the title gives as a creature a mass cure
         // leaves out.
         Creatures[AllyOf(f)].type = 5;
         AreaUse(f, 153, kMetamagicNone, {{AllyOf(f), 3, 1, false}});
       }},
      {"a mass cure leaves out an undead foe", "area", "a burst of spell 153 reaching 3",
       [](int f, int foe) {
         // The foe is made undead before the mass cure, so the case leaves it out for its type
         // while it stands 2 squares west, inside the reach of 3.
         Creatures[foe].type = kTypeUndead;
         AreaUse(f, 153, kMetamagicNone, {{foe, -2, 1, false}});
       }},
      {"a mass infliction leaves out a living foe", "area", "a burst of spell 155 reaching 3",
       [](int f, int foe) {
         // Type 5 makes the foe living for the mass infliction that leaves it out. It stands at
         // (0,-2), inside the reach of 3.
         Creatures[foe].type = 5;
         AreaUse(f, 155, kMetamagicNone, {{foe, 0, -2, false}});
       }},
      {"a mass infliction leaves out an undead ally", "area", "a burst of spell 155 reaching 3",
       [](int f, int) {
         // The ally is made undead for the mass infliction that leaves it out. At (2,2) it stands
         // inside the reach of 3.
         Creatures[AllyOf(f)].type = kTypeUndead;
         AreaUse(f, 155, kMetamagicNone, {{AllyOf(f), 2, 2, false}});
       }},
      {"a Medium creature's line of fire aimed 4 squares east and 2 south leaves out a creature on its first square",
       "area", "a line of spell 999 reaching 8 squares from 20,15 holds creature",
       [](int f, int foe) { LineOfFire(f, {4, 2}, {{foe, 1, 1, false}}); }},
      {"a Medium creature's line of fire aimed 4 squares east and 2 south leaves out a creature on its end square",
       "area", "on 27,19 and leaves it out", [](int f, int foe) { LineOfFire(f, {4, 2}, {{foe, 7, 4, false}}); }},
      {"a Medium creature's line of fire aimed 4 squares west and 2 north leaves out a creature on its end square",
       "area", "on 13,11 and leaves it out", [](int f, int foe) { LineOfFire(f, {-4, -2}, {{foe, -7, -4, false}}); }},
      // A line's end rounded as the game lays it, past the map's edges too.
      {"a Medium creature's line of fire from 0,1 aimed 2 squares east and 1 north, its end past the map's top at "
       "7,-2, leaves out a creature on 1,1", "area", "on 1,1 and leaves it out",
       [](int f, int foe) { LineOfFire(f, {2, -1}, {{foe, 1, 0, false}}, {}, {0, 1}); }},
      {"a Medium creature's line of fire from 1,20 aimed 1 square west and 2 north, its end past the map's left "
       "edge at -2,13, leaves out a creature on 1,19", "area", "on 1,19 and leaves it out",
       [](int f, int foe) { LineOfFire(f, {-1, -2}, {{foe, 0, -1, false}}, {}, {1, 20}); }},
      {"a cone of cold laid as a line aimed 5 squares east and 4 south leaves out a creature 3 east and 2 south", "area",
       "a line of spell 60 reaching 6 squares from 20,15 holds creature",
       [](int f, int foe) {
         // This is the same swap of row 60 to a line and back. Here the line is aimed at (5,4)
         // instead of a placed creature, and it leaves out the creature at (3,2).
         SpellTable[60].target = kAimLine;
         AreaUse(f, 60, kMetamagicNone, {{foe, 3, 2, false}}, {}, {20, 15}, {5, 4});
         SpellTable[60].target = kAimCone;
       }},
      // Flanking: +2 on a melee roll exactly when an able ally stands across the target.
      {"a blow with a flanking bonus, no ally across its target", "flanking",
       "a flanking bonus of 2 on creature",
       [](int f, int foe) { FlankingBlow(f, foe, -1, {-1, 0}, {0, 0}, 2); }},
      {"a blow with no flanking bonus, an ally on the target's other side", "flanking", "where the rules give 2 (creature",
       [](int f, int foe) { FlankingBlow(f, foe, AllyOf(f), {-1, 0}, {1, 0}, 0); }},
      {"a blow with no flanking bonus from a corner, an ally on the opposite corner", "flanking",
       "a flanking bonus of 0 on creature",
       [](int f, int foe) { FlankingBlow(f, foe, AllyOf(f), {1, -1}, {-1, 1}, 0); }},
      {"a blow with a flanking bonus on a target immune to flanking", "flanking", ", immune to flanking",
       [](int f, int foe) {
         // The foe's flanking protection is set to immune. The blow still carries +2 with an ally
         // across, so the check reports the immune target.
         Creatures[foe].protections[kProtFlanking].current = kImmunityImmune;
         FlankingBlow(f, foe, AllyOf(f), {0, -1}, {0, 1}, 2);
       }},
      {"a bite with no flanking bonus, an ally on the target's other side", "flanking", "where the rules give 2",
       [](int f, int foe) {
         // The first blow places the ally across the foe with the right +2. Those positions still
         // stand in the next round.
         FlankingBlow(f, foe, AllyOf(f), {-1, 0}, {1, 0}, 2);
         // A fresh turn is needed so that the bite is a new attack.
         ItsNextRound(f);
         // NaturalBlow builds its own profile with no flanking pair. With the ally still across,
         // the check reports a missing +2.
         NaturalBlow(f, foe, 0);
       }},
      {"a full roll holding a flanking bonus, no ally across its target", "flanking", "a flanking bonus of 2 on creature",
       [](int f, int foe) { FlankingBlow(f, foe, -1, {-1, 0}, {0, 0}, 2, 1, true); }},
      {"a grapple's hold check by a creature whose first natural attack is a ranged touch, with no flanking bonus, an "
       "ally across", "flanking", "where the rules give 2",
       [](int f, int foe) {
         // This blow only lays out the fighter above the foe and the ally below it, for the hold
         // check in the next turn.
         FlankingBlow(f, foe, AllyOf(f), {0, -1}, {0, 1}, 2);
         ItsNextRound(f);
         // One natural attack of kind 5, the title's ranged touch, becomes the first natural
         // attack.
         NaturalAttacks(f, {{5, 1}});
         // The game's own profile is built with the grapple flag set, so entry 0 is the hold
         // check.
         AttackProfile p = ProfileOf(f, foe, 0, 1);
         // Every pair from the flanking source in entry 0 is blanked, so the roll the watch sees
         // holds no flanking bonus.
         for (ModifierPair& pair : p.entries[0].attackRoll.pairs)
           if (pair.source == kSrcFlankingTarget) pair = ModifierPair{};
         // The watch is called directly with the edited profile instead of going through Attack.
         // `p` is a local that lives through this call.
         AttackObserver(AttackWatch{f, foe, 0, &p, true, true});
       }},
      {"a grapple's hold check with no flanking bonus, an ally below the target", "flanking",
       "where the rules give 2",
       [](int f, int foe) {
         // The ally is put below the target and the blow carries no bonus, which the check
         // reports. The layout stays for the hold check.
         FlankingBlow(f, foe, AllyOf(f), {0, -1}, {0, 1}, 0);
         ItsNextRound(f);
         // A plain hold check under the grapple code, with the ally still across and no flanking
         // pair given.
         HoldCheck(f, foe, kActionGrapple);
       }},
      // Within the rules.
      {"charges, then shoots a foe far off", "", "",
       [](int f, int foe) {
         // A charge of two squares comes first, so the shot that follows is made in the same turn
         // as the charge.
         Walk(f, 2, kActionCharge);
         Beside(foe, f);
         // The foe is moved 8 rows: up when its row is past 10, down otherwise, so it stays on the
         // map. For example, row 20 becomes 12, and row 4 becomes 12.
         Creatures[foe].squareY += Creatures[foe].squareY > 10 ? -8 : 8;
         Shoot(f, foe);
       }},
      {"a charge stops at its first square beside its target; another sets off beside its target; one whose action "
       "names the charger alone runs along the foe's side; an oblique one runs between creatures, walls, areas and "
       "difficult floor beside its line", "", "",
       [](int f, int foe) {
         // The charge stops on 33,20, the first square beside the foe, which is within the rules.
         ChargeOver(f, foe, {0, 0}, {3, 0}, {{1, 0}, {2, 0}, {3, 0}});
         // Each charge gets a turn of its own in the next round, with its action spent afresh.
         ItsNextRound(f);
         // The charge sets off on 33,19, already beside the foe, and pays only for 33,20.
         ChargeOver(f, foe, {3, -1}, {3, 0}, {{3, 0}});
         ItsNextRound(f);
         // `named` is false, so the action's target is the charger itself. The run goes along row
         // 21 to 34,21, below the foe.
         ChargeOver(f, foe, {0, 1}, {3, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}, false);
         ItsNextRound(f);
         // These are the foes other than `foe`. The find assumes `foe` is on the map, and the
         // lambda indexes three more foes, so the battle needs at least three others.
         std::vector<int> others = FoesInOrder(f);
         others.erase(std::find(others.begin(), others.end(), foe));
         // The oblique charge sets off on 28,19 and pays for 29,19, 30,19, 31,20, 32,20 and 33,20.
         // Everything laid in the lambda sits on or beside that path. `others` is captured by
         // value.
         ChargeOver(f, foe, {-2, -1}, {3, 0}, {{-1, -1}, {0, -1}, {1, 0}, {2, 0}, {3, 0}}, true, [f, others] {
           // The ally stands on 31,19, beside both 30,19 and 31,20 on the path.
           PutOn(AllyOf(f), 31, 19);
           // Foes with no attack of opportunity left below the line and left
           // of it, and one fallen on it.
           for (const auto& [other, x, y] : {std::tuple{others[0], 32, 21}, {others[1], 27, 20}, {others[2], 30, 19}}) {
             PutOn(other, x, y);
             // The three foes get no attacks of opportunity left, so none of them reacts to the
             // charge going past.
             Creatures[other].attacksOfOpportunityLeft = 0;
           }
           // The third foe stands on 30,19, a paid square. Felling it turns the square into one
           // the charge may cross.
           Fell(others[2]);
           // The wall on 29,20 lies just below the paid square 29,19.
           CurrentMap.At(kLayerWalls, 29, 20) = 1;
           BlockedGrid[SquareIndex(29, 20)] = kSquareBlocked;
           // The solid area on 30,18 lies above 30,19, and the floor code on 33,21 lies below the
           // last square, 33,20.
           MagicAreaGrid[SquareIndex(30, 18)].kind = kEffectSolid;
           CurrentMap.At(kLayerFloor, 33, 21) = 123;
         });
       }},
      {"fireballs to their edges, east, west, by the diagonals and widened; a Large creature in one by its near "
       "corner, a creature of no footprint by its square; a spell of one creature takes one far off", "", "",
       [](int f, int foe) {
         // Each tuple holds an offset, a metamagic and a footprint. The fireball's edges are +4
         // east and -3 west, or -7 west when widened. A Large creature at -4 spans columns -4 and
         // -3, so its near corner is at the edge.
         for (const auto& [dx, dy, metamagic, footprint] :
              {std::tuple{4, 0, kMetamagicNone, 1}, {-3, 0, kMetamagicNone, 1}, {3, 3, kMetamagicNone, 1},
               {-7, 0, kMetamagicWidened, 1}, {-4, 0, kMetamagicNone, 2},
               {4, 0, kMetamagicNone, 0}}) {
           // Each use is within the rules and takes the foe.
           AreaUse(f, 31, metamagic, foe, dx, dy, footprint);
           // A fresh turn of the fighter comes before each use.
           ItsNextRound(f);
         }
         // Spell 1 takes one creature, and here the foe stands 40 squares east, far past any area
         // of the cases above.
         AreaUse(f, 1, kMetamagicNone, foe, 40, 0);
       }},
      {"areas to their edges: a Bless round its caster, cones of cold of a Medium and a Large caster, a lightning "
       "bolt, Turn Undead on an undead", "", "",
       [](int f, int foe) {
         AreaUse(f, 105, kMetamagicNone, foe, 6, 0);
         ItsNextRound(f);
         AreaUse(f, 60, kMetamagicNone, foe, -6, 0);
         ItsNextRound(f);
         // The caster is widened for one cone only and narrowed back to one column, so the
         // lightning bolt and the turning are measured from a single square.
         Creatures[f].footprintWidth.current = 2;
         AreaUse(f, 60, kMetamagicNone, foe, 7, 0);
         Creatures[f].footprintWidth.current = 1;
         ItsNextRound(f);
         // The bolt's far edge lies 11 squares south, the reach its rectangle is reported with in
         // the case at (0,12).
         AreaUse(f, 32, kMetamagicNone, foe, 0, 11);
         ItsNextRound(f);
         Creatures[foe].type = kTypeUndead;
         AreaUse(f, kSpellTurnUndead, kMetamagicNone, foe, -3, 3);
       }},
      {"breath weapons to their edges: a Medium creature's line and cone, a Large and a Huge creature's cones", "", "",
       [](int f, int foe) {
         // Each tuple holds a kind, a size and an offset east. Kind 12 gives the line and kind 1
         // the cones, and sizes 3, 4 and 5 are Medium, Large and Huge. The offsets 8, 4, 6 and 8
         // are each reach exactly.
         for (const auto& [kind, size, dx] : {std::tuple{12, 3, 8}, {1, 3, 4}, {1, 4, 6}, {1, 5, 8}}) {
           BreathOn(f, foe, kind, size, dx);
           ItsNextRound(f);
         }
       }},
      {"areas plainly holding creatures they may leave out: a wall in a fireball's reach, walls in a widened Bless's "
       "window, a wall or a solid area before a cone's creature, a cone's creature on a wall or off the map, a "
       "creature on a wall or a web at a fireball's edge, a foe out of a Bless, an ally out of a burst for enemies, a "
       "creature past a cone's window or beside it, a non-undead out of a turning, a spreading cone", "", "",
       [](int f, int foe) {
         // The wall at (3,0) lies in reach but on the far side from the creature at (-3,0), so the
         // creature is held plainly and left out.
         AreaUse(f, 31, kMetamagicNone, {{foe, -3, 0, false}}, {{3, 0}});
         // Each wall is put in a widened Bless's window, in turn east and south. ItsNextRound
         // comes first because the fireball above has used the turn.
         for (const Obstacle wall : {Obstacle{9, 0}, Obstacle{0, 9}}) {
           ItsNextRound(f);
           AreaUse(f, 105, kMetamagicWidened, {{AllyOf(f), 3, 0, false}}, {wall});
         }
         // The first obstacle is a wall on the creature's own square (4,0), and the second is a
         // solid area at (2,0) between it and the caster.
         for (const Obstacle before : {Obstacle{4, 0}, Obstacle{2, 0, kEffectSolid}}) {
           ItsNextRound(f);
           AreaUse(f, 60, kMetamagicNone, {{foe, 4, 0, false}}, {before});
         }
         ItsNextRound(f);
         // With the centre on 20,27, the creature 4 south falls off the map's lower edge.
         AreaUse(f, 60, kMetamagicNone, {{foe, 0, 4, false}}, {}, {20, 27});
         ItsNextRound(f);
         // The other foe is the first in order unless that is `foe`, and then the second.
         const int other = FoesInOrder(f)[0] == foe ? FoesInOrder(f)[1] : FoesInOrder(f)[0];
         // The widened cone takes the foe at (4,-4) but leaves out the other at (-1,-3).
         AreaUse(f, 60, kMetamagicWidened, {{foe, 4, -4}, {other, -1, -3, false}});
         ItsNextRound(f);
         AreaUse(f, 60, kMetamagicNone, {{foe, 4, 0, false}}, {{2, 0}});
         ItsNextRound(f);
         AreaUse(f, 60, kMetamagicNone, {{foe, 3, 2, false}}, {{1, 1}});
         // 0u makes the list unsigned, and the cast gives the web the same type, because a braced
         // list deduces one type for all its elements. Effect 0 is a wall.
         for (uint32_t effect : {0u, static_cast<uint32_t>(kEffectWeb)}) {
           ItsNextRound(f);
           AreaUse(f, 31, kMetamagicNone, {{foe, 4, 0, false}}, {{4, 0, effect}});
         }
         ItsNextRound(f);
         AreaUse(f, 105, kMetamagicNone, {{foe, 2, 2, false}});
         ItsNextRound(f);
         AreaUse(f, 104, kMetamagicNone, {{AllyOf(f), 0, 6, false}});
         ItsNextRound(f);
         AreaUse(f, 60, kMetamagicWidened, {{foe, 10, 0, false}});
         ItsNextRound(f);
         Creatures[foe].type = 5;
         AreaUse(f, kSpellTurnUndead, kMetamagicNone, {{foe, 0, -3, false}});
         ItsNextRound(f);
         // The area word of row 60 is set to 1 for this one cone, the title's spreading cone, and
         // set back to 0 after.
         SpellTable[60].areaWord = 1;
         AreaUse(f, 60, kMetamagicNone, {{foe, -5, 0, false}});
         SpellTable[60].areaWord = 0;
       }},
      {"mass cures and inflictions leaving out whom they do not take", "", "",
       [](int f, int foe) {
         const int ally = AllyOf(f);
         // The ally is made undead and the second foe in order living, so the mass cure leaves
         // both out.
         Creatures[ally].type = kTypeUndead;
         Creatures[FoesInOrder(f)[1]].type = 5;
         AreaUse(f, 153, kMetamagicNone, {{ally, 3, 0, false}, {FoesInOrder(f)[1], 0, 3, false}});
         ItsNextRound(f);
         // The types are swapped round: the ally becomes living and the foe undead, for the mass
         // infliction that leaves both out.
         Creatures[ally].type = 5;
         Creatures[foe].type = kTypeUndead;
         AreaUse(f, 155, kMetamagicNone, {{ally, 3, 0, false}, {foe, -3, 0, false}});
       }},
      {"cones to their edges in each of the eight directions, widened to the cones' window by the axes and a diagonal",
       "", "",
       [](int f, int foe) {
         // Each tuple holds an offset and a metamagic. The first eight are edges of the plain
         // cone, one in each direction, and the last three are widened edges on the axes. East
         // stops at 9 while west and north reach 10.
         for (const auto& [dx, dy, metamagic] :
              {std::tuple{-2, -6, kMetamagicNone}, {4, -4, kMetamagicNone}, {6, 2, kMetamagicNone},
               {5, 3, kMetamagicNone}, {-2, 6, kMetamagicNone}, {-4, 4, kMetamagicNone}, {-6, -2, kMetamagicNone},
               {-5, -3, kMetamagicNone}, {9, 0, kMetamagicWidened}, {-10, 0, kMetamagicWidened},
               {0, -10, kMetamagicWidened}}) {
           // The creature is taken by default, so each use expects the foe at that offset to be
           // held and taken.
           AreaUse(f, 60, metamagic, {{foe, dx, dy}});
           ItsNextRound(f);
         }
         const int other = FoesInOrder(f)[0] == foe ? FoesInOrder(f)[1] : FoesInOrder(f)[0];
         // The widened cone reaches two creatures at once, at (-4,4) and (-10,1).
         AreaUse(f, 60, kMetamagicWidened, {{foe, -4, 4}, {other, -10, 1}});
       }},
      {"lines holding creatures they may leave out: beside the squares of a line of fire aimed 4 east and 2 south, "
       "past the end of one aimed 5 east and 2 south within its reach, half a square off one aimed 8 east and 1 "
       "south, behind a wall on one aimed east", "", "",
       [](int f, int foe) {
         const int other = FoesInOrder(f)[0] == foe ? FoesInOrder(f)[1] : FoesInOrder(f)[0];
         // Aimed at (4,2), the line takes the ally on the aim square and leaves out the foe at
         // (1,0) and the other at (2,2), which lie beside its squares.
         LineOfFire(f, {4, 2}, {{foe, 1, 0, false}, {other, 2, 2, false}, {AllyOf(f), 4, 2}});
         ItsNextRound(f);
         // Aimed at (5,2), the line takes the other at (7,3) and leaves out the foe at (8,3),
         // which lies past the end but within reach.
         LineOfFire(f, {5, 2}, {{foe, 8, 3, false}, {other, 7, 3}});
         ItsNextRound(f);
         // Aimed at (8,1), the line lies at a row of x/8, so at x 4 it is at 0.5, half a square
         // off the foe on row 0.
         LineOfFire(f, {8, 1}, {{foe, 4, 0, false}});
         ItsNextRound(f);
         // A wall at (2,0) stands between the caster and the foe at (4,0) on a line aimed straight
         // east.
         LineOfFire(f, {4, 0}, {{foe, 4, 0, false}}, {{2, 0}});
       }},
      {"lines whose ends lie past the map's edges, each beside a square a line rounded down there would hold: from "
       "0,1 aimed 2 east and 1 north (its end 7,-2, not 7,-3) beside 1,0, from 1,20 aimed 1 west and 2 north beside "
       "0,19, from 2,2 aimed 2 west and 1 north beside 1,1", "", "",
       [](int f, int foe) {
         LineOfFire(f, {2, -1}, {{foe, 1, -1, false}}, {}, {0, 1});
         ItsNextRound(f);
         LineOfFire(f, {-1, -2}, {{foe, -1, -1, false}}, {}, {1, 20});
         ItsNextRound(f);
         LineOfFire(f, {-2, -1}, {{foe, -1, -1, false}}, {}, {2, 2});
       }},
      {"lines whose ends fall a tenth of a square past halfway along an axis, each beside the square next to its "
       "origin that a line rounded a tenth the other way would hold: aimed 1 east and 2 north, 1 west and 2 north, "
       "2 east and 1 south, 2 east and 1 north", "", "",
       [](int f, int foe) {
         // The first element is spelled out as nested std::pair, so the braced list deduces one
         // type. Each entry is an aim and the square beside the origin that is checked.
         for (const auto& [aim, beside] : {std::pair{std::pair{1, -2}, std::pair{0, -1}}, {{-1, -2}, {0, -1}},
                                           {{2, 1}, {1, 0}}, {{2, -1}, {1, 0}}}) {
           LineOfFire(f, aim, {{foe, beside.first, beside.second, false}});
           ItsNextRound(f);
         }
       }},
      {"a Huge creature's line of fire aimed 19 squares east and 12 south takes a creature on its end square, 14 east "
       "and 9 south (16.6 squares off)", "", "",
       [](int f, int foe) {
         // Kind 12 at size 5 is the title's Huge line of fire. The end square at (14,9) lies at
         // the square root of 196 + 81 = 277, about 16.6.
         Creatures[f].special[kSpecialAttackKind] = 12;
         Creatures[f].size.current = 5;
         AreaUse(f, kSpellSpecialAttack, kMetamagicNone, {{foe, 14, 9}}, {}, {20, 15}, {19, 12});
       }},
      {"a cone of cold aimed at a square 4 east and 9 north, nearer north-east than north, takes a creature 4 east "
       "and 4 north", "", "",
       [](int f, int foe) { AreaUse(f, 60, kMetamagicNone, {{foe, 4, -4}}, {}, {20, 15}, {4, -9}); }},
      {"lines to their ends: a Medium creature's fire 6 squares east and 6 south, a cone of cold laid as a line 6 "
       "squares north", "", "",
       [](int f, int foe) {
         // Kind and size set the Medium line of fire before the first use, which aims at the foe 6
         // east and 6 south.
         Creatures[f].special[kSpecialAttackKind] = 12;
         Creatures[f].size.current = 3;
         AreaUse(f, kSpellSpecialAttack, kMetamagicNone, foe, 6, 6);
         ItsNextRound(f);
         // This is the same swap of row 60 to a line and back. The line ends 6 squares north.
         SpellTable[60].target = kAimLine;
         AreaUse(f, 60, kMetamagicNone, foe, 0, -6);
         SpellTable[60].target = kAimCone;
       }},
      {"flanking bonuses as the rules give them: by sides and by corners, across a Large target's long sides, from "
       "allies of the party's sides, none beside a corner nor from the target's own square, and the game's own "
       "profiles", "", "",
       [](int f, int foe) {
         const int ally = AllyOf(f);
         // Each tuple holds the fighter's offset from the foe, the ally's offset, the bonus and
         // the target's footprint. A bonus of -1 uses the game's own profile. With footprint 2 the
         // target covers offsets 0 and 1, so (2,1) lies across from (-1,0).
         for (const auto& [from, across, bonus, footprint] :
              {std::tuple{std::pair{-1, 0}, std::pair{1, 0}, 2, 1}, {{-1, -1}, {1, 1}, 2, 1}, {{-1, 1}, {1, -1}, 2, 1},
               {{-1, -1}, {1, 0}, 0, 1}, {{-1, 0}, {2, 1}, 2, 2}, {{0, 2}, {1, -1}, 2, 2}, {{0, -1}, {0, 1}, -1, 1},
               {{-1, -1}, {0, 1}, -1, 1}}) {
           FlankingBlow(f, foe, ally, from, across, bonus, footprint);
           ItsNextRound(f);
         }
         // The ally's allegiance is changed to another value the case counts on the fighter's
         // side, and the expected bonus stays 2.
         Creatures[ally].allegiance = PartySide(f) ? 6 : 2;
         FlankingBlow(f, foe, ally, {1, 0}, {-1, 0}, 2);
         ItsNextRound(f);
         // The fighter strikes from the target's own square, with the ally on it too, and no bonus
         // is expected.
         FlankingBlow(f, foe, ally, {0, 0}, {0, 0}, 0);
       }},
      {"no flanking bonus beside an ally across kept from it: each helpless or disabled state, another grapple, a "
       "side of its own; a grappling ally across; a full roll; no ally across a shot nor a ranged touch of the first or "
       "the second form", "", "",
       [](int f, int foe) {
         const int ally = AllyOf(f);
         // Each condition is given for three rounds and taken off again before the next turn, so
         // only one holds the ally at a time.
         for (uint32_t id : {kCondNauseated, kCondConfused, kCondInsane, kCondSurprised, kCondSleeping, kCondParalyzed,
                             kCondPetrified, kCondDancing, kCondCowering, kCondStunned, kCondDazed, kCondDead,
                             kCondUnconscious}) {
           Give(ally, id);
           FlankingBlow(f, foe, ally, {-1, 0}, {1, 0}, 0);
           RemoveCondition(ally, id);
           ItsNextRound(f);
         }
         // These two grapples differ only in f or foe as the fourth argument. The expected bonus
         // is 0 for the first and 2 for the second.
         AddCondition(ally, kCondGrappling, 3, f, 0, 0);
         FlankingBlow(f, foe, ally, {-1, 0}, {1, 0}, 0);
         RemoveCondition(ally, kCondGrappling);
         ItsNextRound(f);
         AddCondition(ally, kCondGrappling, 3, foe, 0, 0);
         FlankingBlow(f, foe, ally, {-1, 0}, {1, 0}, 2);
         RemoveCondition(ally, kCondGrappling);
         ItsNextRound(f);
         const int32_t side = Creatures[ally].allegiance;
         Creatures[ally].allegiance = 8;
         FlankingBlow(f, foe, ally, {-1, 0}, {1, 0}, 0);
         Creatures[ally].allegiance = side;
         ItsNextRound(f);
         FlankingBlow(f, foe, ally, {-1, 0}, {1, 0}, 0, 1, true);
         // Only the fighter and the foe stay near, so the shot and the touches that follow have no
         // ally across.
         ClearTheField({f, foe});
         ItsNextRound(f);
         // Entry 0 is left empty and entry 1 is a ranged shot, with a flanking pair of 2 written
         // into its first modifier slot.
         AttackProfile shot = Entries({kEntryNone, kEntryRanged});
         shot.entries[1].attackRoll.pairs[0] = ModifierPair{kSrcFlankingTarget, 2};
         // Equipment is indexed by slot minus one. The right hand is emptied and the shortbow put
         // in the ranged slot, so the shot matches the weapons held.
         Creatures[f].equipment[kSlotRightHand - 1] = 0;
         Creatures[f].equipment[kSlotRanged - 1] = kShortbow;
         Attack(f, foe, shot, 1);
         // Both forms, the first and the second, are checked in turn.
         for (int32_t alternate : {0, 1}) {
           ItsNextRound(f);
           // Outfit re-arms the fighter each time, and then the sword is removed, so only the
           // natural attacks remain.
           Outfit(f);
           Creatures[f].equipment[kSlotRightHand - 1] = 0;
           // The first and the last natural attacks are kind 5, the ranged touch of the earlier
           // title.
           NaturalAttacks(f, {{5, 1}, {1, 1}, {1, 1}, {5, 1}});
           CombatAction.useAlternateAttack = static_cast<uint8_t>(alternate);
           AttackProfile touch = ProfileOf(f, foe, alternate);
           // The flanking pair overwrites the first modifier slot of entry 0 in the game's
           // profile.
           touch.entries[0].attackRoll.pairs[0] = ModifierPair{kSrcFlankingTarget, 2};
           Attack(f, foe, touch);
           CombatAction.useAlternateAttack = 0;
         }
       }},
  };
  return cases;
}

}  // namespace turn_cases
