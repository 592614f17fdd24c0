// Formation and patrol movement: followers keep their offset behind a leader,
// turned with the leader's facing; the party follows its leading character
// the same way; patrols walk a loop of up to five waypoints. These routines
// choose destination squares and ask the path finder for paths; the walking
// is done by the movement code.
#pragma once
#include "rules/record_words.h"

// v / 3 rounded to the nearest integer (remainder 2 or -2 rounds away from zero).
int FormationThird(int v);
// Turns an offset (as seen with the leader facing up) by the leader's facing 1 to 8.
void TurnFormationOffset(int dx, int dy, int facing, int* outX, int* outY);

// The party's line: no member follows a leader of its own; member 0 leads
// with members 1, 2 and 3 linked in its formation words and the others one
// square behind it (offsets (-1, 1), (0, 1), (1, 1)).
void SetPartyLine();

// Out of combat no creature ends a walk on a square another creature of the
// map holds (stands on or is stepping onto; for a party member other than
// the leader, a fallen member lies on): true when every square of its path
// from fromIndex to the end is held, so that walking on would leave it
// sharing one. For a party member other than the leader a square another is
// stepping off is not held: it walks on behind. The party makes way for its
// leader (a member on its square steps off): only creatures not of the party
// hold a square against the leader, and a fallen member's body does not.
// Fighters in combat are never held back here.
bool WalkEndsAmongOthers(int creature, int fromIndex);
// Whether a walk of the creature out of combat may not end with its
// footprint at (x, y), as WalkEndsAmongOthers judges each square of a path;
// without `hiddenHold` a creature of sense kind 4, which keeps out of the
// party's sight, holds no square (the pointer's judgement). False in combat.
bool WalkMayNotEndAt(int creature, int x, int y, bool hiddenHold = true);
// Whether a creature put somewhere at once (not walking there) with its
// footprint at (x, y) would share a square: another present creature of the
// map stands on it or is stepping onto it (for the party's leader, one not
// of the party: the party makes way for it), or, for a party member, a
// fallen member lies there. In combat too.
bool PlacedAmongOthers(int creature, int x, int y);
// Ends the creature's walk on the square it stands on.
void StopOnOwnSquare(int creature);

int MoveFollowersInFormation();
// Each member without a path heads for its place in the formation, or for
// the leader's square when its place cannot be reached; it stops short of a
// square another holds, and one left standing on such a square walks off to
// the nearest free square.
int MovePartyInFormation();
int AdvancePatrolWaypoint(int slot);
// Every member on its place of the formation, standing still and facing as
// the leading character does. A leader standing on the square of a creature
// not of the party steps off to the nearest free square first (SettleApart).
// A member whose place is walled off, off the map or held would be left on
// another's square, hidden under a figure: it stands on the nearest free
// square instead. A fallen member lying in view holds its square the same
// way: a leader standing on it steps off first, the others settle round it,
// and it keeps that square as its own.
bool FinishPartyMoves();

// Whether a fallen party member lies on a square of the footprint of width
// by depth at (x, y): one off the map and down (dead, turned to stone,
// unconscious or without hit points) whose place is laid (FallenPlaces).
bool FallenMemberLiesIn(int x, int y, int width, int depth);

// Implemented by the combat actions (displacement): when another present
// creature or a wall shares one of the creature's squares, or with
// `bodiesHold` a fallen member lies on one, moves it to the first fitting
// square (free of them all) of the nearest ring around the first such
// square. True (it stays when no place is found).
bool RelocateIfBlocked(int creature, bool bodiesHold = false);
// Implemented there too: a present creature put somewhere at once (a map's
// arrival, a load, a script's placing or making of it) that shares a square
// as PlacedAmongOthers judges stands instead on the first fitting square of
// the nearest ring: open (for a member, ground the party reaches) and
// shared with nobody. A wall under it does not move it. False when it
// shares and no place was found (it stays).
bool SettleApart(int creature);
// SettleApart for every present fighter of the map: the leader first, then
// the other members, then the others from the last in the table, so that of
// two sharing a square the one listed later moves.
void SettleFightersApart();
