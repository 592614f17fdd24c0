// Icons of 18x18: items (weapons lying on the diagonal, armour, shields,
// rings, scrolls, wands, gems ...), spells on a plate of their school's
// colour, conditions on a badge, and the pieces of the item and spell
// screens (slot boxes, empty-slot shapes, frame pieces, marks).
#include <algorithm>
#include <cmath>

#include "frame_map.h"
#include "symbols.h"
#include "tile_fields.h"

namespace {

constexpr float kPi = 3.14159265f;

// C looks up one palette colour by its name. Rp builds a Ramp from space-separated names, in
// order. The shapes below use the last entries of a ramp as its highlights.
uint32_t C(const char* name) { return Pal().Colour(name); }
Ramp Rp(const std::string& names) { return Pal().Make(names); }

// These ramps have five entries, so the shapes may read indices 0 to 4 (the studded armour reads
// steel[4]).
const char* kSteel = "grey.1 grey.2 grey.3 grey.4 grey.5";
const char* kWoodR = "brown.0 brown.1 brown.2 brown.3 brown.4";
const char* kGoldR = "brown.2 brown.4 fire.1 fire.2 skin.2";

// A shaded stroke along the diagonal from (x0, y0) to (x1, y1): the light
// side to the top left.
void Stroke(Layer& l, float x0, float y0, float x1, float y1, float w, const Ramp& r) {
  // The base line uses r[1], so a ramp needs at least two entries. From width 2, a thinner line
  // shifted half a pixel up-left uses r[size-2]. From width 3, a 1-pixel line shifted 0.8 up-left
  // uses r.back(). For example, w 2 gives a second line of max(1, 0.5) = 1, and w 3 gives one of
  // 1.5.
  l.Line(x0, y0, x1, y1, w, r[1]);
  if (w >= 2) l.Line(x0 - 0.5f, y0 - 0.5f, x1 - 0.5f, y1 - 0.5f, std::max(1.0f, w - 1.5f), r[r.size() - 2]);
  if (w >= 3) l.Line(x0 - 0.8f, y0 - 0.8f, x1 - 0.8f, y1 - 0.8f, 1.0f, r.back());
}

// A point along the diagonal from the bottom left (t 0) to the top right (1).
float DX(float t) { return 2.5f + t * 13.0f; }
// t 0 gives (2.5, 15.5), t 1 gives (15.5, 2.5), and t 0.5 gives (9, 9), the middle of an 18x18
// icon.
float DY(float t) { return 15.5f - t * 13.0f; }

void Blade(Layer& l, float start, float end, float width, bool curved, const Ramp& steel) {
  // The blade is ten strokes from start to end. The last stroke is half as wide, but at least 1,
  // so the tip tapers: width 3 ends at 1.5, and width 2 ends at 1.
  const int n = 10;
  for (int i = 0; i < n; ++i) {
    const float t0 = start + (end - start) * i / n, t1 = start + (end - start) * (i + 1) / n;
    // The bend is sin of the stroke's place along the blade: 0 at the first stroke, about 0.95 at
    // the middle, and 0.31 at the last. Each point moves down-right by up to 1.5 pixels, which
    // curves the blade.
    const float bend = curved ? std::sin((t0 - start) / (end - start) * kPi) * 1.5f : 0.0f;
    const float w = (i == n - 1) ? std::max(1.0f, width * 0.5f) : width;
    Stroke(l, DX(t0) + bend, DY(t0) + bend, DX(t1) + bend, DY(t1) + bend, w, steel);
  }
}

// The grip runs from the butt (t 0) to `at`. The guard runs down-right across the up-right
// diagonal, centred on `at`. The pommel at the butt reads metal[3], so `metal` needs four entries.
void Hilt(Layer& l, float at, float guard, const Ramp& grip, const Ramp& metal) {
  Stroke(l, DX(0.0f), DY(0.0f), DX(at), DY(at), 2.0f, grip);
  const float gx = DX(at), gy = DY(at);
  l.Line(gx - guard, gy - guard, gx + guard, gy + guard, 2.0f, metal[2]);
  l.Ellipse(DX(0.0f), DY(0.0f), 1.3f, 1.3f, metal[3]);
}

// This is a 2-pixel wooden shaft from the butt to `end`, shared by the hafted weapons.
void Haft(Layer& l, float end, const Ramp& wood) { Stroke(l, DX(0.0f), DY(0.0f), DX(end), DY(end), 2.0f, wood); }

// Item draws one item kind onto the layer; an unknown kind refuses the line. It reads colour= for
// every kind, and reads look=, fletch=, cut= or shape= only for the kinds that use them. Those
// reads go through Opt or Choice, which mark the key as asked, so the frame map accepts those keys
// on such lines.
void Item(Layer& l, const std::string& kind, const Paint& p) {
  const Ramp steel = Rp(kSteel), wood = Rp(kWoodR), gold = Rp(kGoldR);
  const Ramp leather = Rp("brown.0 brown.1 brown.2 brown.3 brown.4");
  // The colour= value is a list of palette names. It is padded by repeating its last entry up to
  // four, so colour=blue.2 gives four tones of blue.2.
  Ramp cloth = Rp(p.Opt("colour", "red.0 red.1 red.2 red.3"));
  while (cloth.size() < 4) cloth.push_back(cloth.back());  // the shapes read tones 0 to 3
  // Swords and knives.
  if (kind == "dagger" || kind == "shortsword" || kind == "longsword" || kind == "greatsword" || kind == "bastard" ||
      kind == "rapier" || kind == "scimitar" || kind == "falchion" || kind == "kukri" || kind == "sickle") {
    // The blade ends at 0.55 for a dagger, 0.7 for a shortsword, kukri or sickle, 1.0 for a
    // greatsword or bastard, and 0.9 for the rest (longsword, rapier, scimitar, falchion).
    const float len = kind == "dagger" ? 0.55f : kind == "shortsword" || kind == "kukri" || kind == "sickle" ? 0.7f
                      : kind == "greatsword" || kind == "bastard" ? 1.0f : 0.9f;
    const float width = kind == "greatsword" ? 3.0f : kind == "rapier" ? 1.0f : kind == "falchion" ? 3.0f : 2.0f;
    // After a short haft to 0.35, the sickle draws 14 dots of radius 5 around the point at t 0.55.
    // The angle steps from 0.9π down by 0.07π to about -0.01π, and y subtracts the sine, so the
    // arc runs over the top of that point.
    if (kind == "sickle") {
      Haft(l, 0.35f, wood);
      for (int i = 0; i < 14; ++i) {
        const float a = kPi * (0.9f - i * 0.07f);
        l.Ellipse(DX(0.55f) + std::cos(a) * 5, DY(0.55f) - std::sin(a) * 5, 1.0f, 1.0f, steel[3]);
      }
    } else {
      // The rapier gets a wider guard (2.5) and gold fittings; the other swords use steel.
      Hilt(l, 0.22f, kind == "rapier" ? 2.5f : 2.0f, leather, kind == "rapier" ? gold : steel);
      Blade(l, 0.24f, len, width, kind == "scimitar" || kind == "falchion" || kind == "kukri", steel);
    }
  } else if (kind == "club" || kind == "greatclub") {
    // The club is eight strokes to t 0.9, widening from 1.5 to 1.5 + w·7/8. That is 4.125 for a
    // club and 5.4375 for a greatclub.
    const float w = kind == "club" ? 3.0f : 4.5f;
    for (int i = 0; i < 8; ++i) {
      const float t0 = i / 8.0f * 0.9f, t1 = (i + 1) / 8.0f * 0.9f;
      Stroke(l, DX(t0), DY(t0), DX(t1), DY(t1), 1.5f + w * (i / 8.0f), wood);
    }
  } else if (kind == "mace" || kind == "heavymace" || kind == "morningstar" || kind == "hammer" || kind == "warhammer" ||
             kind == "pick" || kind == "heavypick") {
    // The heavier heads sit on longer hafts: 0.85 instead of 0.72.
    const float end = kind == "heavymace" || kind == "warhammer" || kind == "heavypick" ? 0.85f : 0.72f;
    Haft(l, end, wood);
    const float hx = DX(end), hy = DY(end);
    if (kind == "mace" || kind == "heavymace") {
      const float r = kind == "mace" ? 2.5f : 3.3f;
      l.Ellipse(hx, hy, r, r, steel[2]);
      // Four flanges point out at 45° (0.78 rad) from the axes and reach r + 1.5 from the centre.
      for (int i = 0; i < 4; ++i) l.Line(hx, hy, hx + std::cos(i * kPi / 2 + 0.78f) * (r + 1.5f), hy + std::sin(i * kPi / 2 + 0.78f) * (r + 1.5f), 1.0f, steel[3]);
      l.Ellipse(hx - 0.8f, hy - 0.8f, 1.0f, 1.0f, steel.back());
    } else if (kind == "morningstar") {
      l.Ellipse(hx, hy, 2.8f, 2.8f, steel[2]);
      // Eight spike pixels sit on a circle of radius 4, with their coordinates truncated by the
      // int cast.
      for (int i = 0; i < 8; ++i) l.Put(static_cast<int>(hx + std::cos(i * kPi / 4) * 4), static_cast<int>(hy + std::sin(i * kPi / 4) * 4), steel.back());
    } else if (kind == "hammer" || kind == "warhammer") {
      const float s = kind == "hammer" ? 2.2f : 3.0f;
      // This four-cornered head lies across the haft's end, with a highlight line on its
      // upper-left half.
      l.Polygon({hx - s - 1, hy - s + 1, hx - s + 1, hy - s - 1, hx + s + 1, hy + s - 1, hx + s - 1, hy + s + 1}, steel[2]);
      l.Line(hx - s, hy - s, hx, hy, 1.0f, steel.back());
    } else {
      const float s = kind == "pick" ? 4.0f : 5.5f;
      l.Line(hx - s, hy - s * 0.3f, hx + s * 0.6f, hy + s, 1.5f, steel[2]);
      l.Line(hx - s, hy - s * 0.3f, hx - s * 0.3f, hy + s * 0.2f, 1.0f, steel.back());
    }
  } else if (kind == "handaxe" || kind == "battleaxe" || kind == "greataxe" || kind == "waraxe") {
    const float end = kind == "handaxe" ? 0.7f : 0.9f;
    Haft(l, end, wood);
    // The head's centre is set back 0.12 along the diagonal from the haft's end. The head size s
    // is 3.5 for a handaxe, 5.5 for a greataxe and 4.5 otherwise.
    const float hx = DX(end - 0.12f), hy = DY(end - 0.12f), s = kind == "handaxe" ? 3.5f : kind == "greataxe" ? 5.5f : 4.5f;
    auto head = [&](float sign) {
      l.Polygon({hx, hy, hx - sign * s * 0.2f + s * 0.6f, hy + s * 0.6f + sign * s * 0.2f, hx + s * 0.2f + sign * s, hy + s * 0.2f - sign * s * 0.3f,
                 hx + sign * s * 0.2f, hy - sign * s * 0.2f},
                steel[2]);
    };
    // This draws the single blade to the right of the haft and its light edge.
    l.Polygon({hx - 1, hy - 1, hx + s, hy - s * 0.2f, hx + s * 0.8f, hy + s * 0.8f, hx + s * 0.2f, hy + s}, steel[2]);
    l.Line(hx + s, hy - s * 0.2f, hx + s * 0.2f, hy + s, 1.0f, steel.back());
    // The greataxe and the waraxe add a mirrored blade to the left, which makes them
    // double-bitted.
    if (kind == "greataxe" || kind == "waraxe") l.Polygon({hx + 1, hy + 1, hx - s, hy + s * 0.2f, hx - s * 0.8f, hy - s * 0.8f, hx - s * 0.2f, hy - s}, steel[2]);
    (void)head;
  } else if (kind == "spear" || kind == "shortspear" || kind == "trident" || kind == "halberd" || kind == "scythe") {
    // All polearms share a haft to 0.92. Spear and shortspear fall to the same leaf-shaped head in
    // the last branch.
    Haft(l, 0.92f, wood);
    const float hx = DX(0.92f), hy = DY(0.92f);
    if (kind == "trident") {
      // Three tines are spaced 1.8 pixels apart down-right, each running 3 pixels up-right.
      for (int i = -1; i <= 1; ++i) l.Line(hx + i * 1.8f, hy + i * 1.8f, hx + 3 + i * 1.8f, hy - 3 + i * 1.8f, 1.0f, steel[3]);
    } else if (kind == "halberd") {
      l.Polygon({hx - 2, hy + 2, hx - 5, hy - 1, hx - 3, hy - 5, hx + 1, hy - 1}, steel[2]);
      l.Line(hx, hy, hx + 3, hy - 3, 1.0f, steel.back());
    } else if (kind == "scythe") {
      // The scythe blade is 12 dots running left from the head, with a sine sag of up to 2.5
      // pixels.
      for (int i = 0; i < 12; ++i) l.Ellipse(hx - i * 0.9f, hy - 2 + std::sin(i * 0.25f) * 2.5f + i * 0.15f, 1.0f, 1.0f, steel[3]);
    } else {
      l.Polygon({hx + 3.5f, hy - 3.5f, hx - 1, hy - 1.5f, hx + 1.5f, hy + 1}, steel[3]);
    }
  } else if (kind == "flail" || kind == "heavyflail") {
    // The flail has a short haft to 0.55, a chain of four pixels rising to the right, and a ball
    // centred 6 right and 3 up from the haft's end.
    Haft(l, 0.55f, wood);
    const float hx = DX(0.55f), hy = DY(0.55f);
    for (int i = 1; i <= 4; ++i) l.Put(static_cast<int>(hx + i), static_cast<int>(hy - i * 0.6f), steel[3]);
    const float r = kind == "flail" ? 2.5f : 3.3f;
    l.Ellipse(hx + 6, hy - 3, r, r, steel[2]);
    // Six spike pixels are spaced 1.05 rad (about 60°) around the ball, one pixel outside it.
    for (int i = 0; i < 6; ++i) l.Put(static_cast<int>(hx + 6 + std::cos(i * 1.05f) * (r + 1)), static_cast<int>(hy - 3 + std::sin(i * 1.05f) * (r + 1)), steel.back());
  } else if (kind == "longbow" || kind == "shortbow") {
    // The bow is 21 dots around an ellipse centred at (12, 8), half as wide as tall, over an angle
    // of π. For a longbow (r 8), the string is the vertical line x = 12 − 2.8 = 9.2, from y 2.4 to
    // 13.6.
    const float r = kind == "longbow" ? 8.0f : 6.0f;
    for (int i = 0; i <= 20; ++i) {
      const float a = kPi * (0.75f + i * 0.05f);
      l.Ellipse(9 + std::cos(a + kPi / 2) * r * 0.5f + 3, 9 + std::sin(a + kPi / 2) * r - 1, 1.0f, 1.0f, wood[2]);
    }
    l.Line(9 + 3 - r * 0.5f * 0.7f, 9 - r * 0.7f - 1, 9 + 3 - r * 0.5f * 0.7f, 9 + r * 0.7f - 1, 1.0f, C("grey.5"));
  } else if (kind == "crossbow" || kind == "heavycrossbow") {
    // The stock is a 3-wide stroke from (4, 14) to (13, 5). The bow crosses it at (11, 7), and
    // both string lines meet at (8, 10).
    Stroke(l, 4, 14, 13, 5, 3.0f, wood);
    const float s = kind == "crossbow" ? 5.0f : 6.5f;
    l.Line(11 - s * 0.7f, 7 - s * 0.7f, 11 + s * 0.7f, 7 + s * 0.7f, 1.5f, steel[2]);
    l.Line(11 - s * 0.7f, 7 - s * 0.7f, 8, 10, 1.0f, C("grey.5"));
    l.Line(11 + s * 0.7f, 7 + s * 0.7f, 8, 10, 1.0f, C("grey.5"));
  } else if (kind == "roundshield" || kind == "kiteshield") {
    if (kind == "roundshield") {
      // The layers are a wooden rim (radius 7), a cloth face (6), a lighter patch shifted up-left,
      // and a steel boss.
      l.Ellipse(9, 9, 7.0f, 7.0f, wood[1]);
      l.Ellipse(9, 9, 6.0f, 6.0f, cloth[2]);
      l.Ellipse(8, 8, 3.5f, 3.5f, cloth[3]);
      l.Ellipse(9, 9, 1.8f, 1.8f, steel[3]);
    } else {
      // A steel outline is drawn under a cloth face. The face's left half is redrawn in the
      // lighter cloth[3], and a gold cross lies on top.
      l.Polygon({3, 2, 15, 2, 15, 8, 9, 17, 3, 8}, steel[2]);
      l.Polygon({4, 3, 14, 3, 14, 8, 9, 15.5f, 4, 8}, cloth[2]);
      l.Polygon({4, 3, 9, 3, 9, 15.5f, 4, 8}, cloth[3]);
      l.Rect(8, 4, 2, 8, gold[3]);
      l.Rect(6, 6, 6, 2, gold[3]);
    }
  } else if (kind == "armour") {
    // A body armour seen from the front: shoulders, chest, skirt.
    const std::string look = p.Choice("look", {"plate", "breastplate", "halfplate", "chain", "chainshirt", "scale", "banded",
                                                   "splint", "leather", "studded", "padded"});
    // Leather and studded armour use the leather ramp, padded armour its own ramp, and every metal
    // look uses steel.
    const Ramp r = look == "leather" || look == "studded" ? leather
                   : look == "padded" ? Rp("brown.2 brown.3 brown.4 skin.0 skin.1") : steel;
    // The body is drawn in r[2] with its left half in r[3]. The neck is filled with ink.0 so the
    // pattern loop below skips it.
    l.Polygon({3, 4, 7, 2, 11, 2, 15, 4, 14, 9, 13, 16, 5, 16, 4, 9}, r[2]);
    l.Polygon({3, 4, 7, 2, 9, 2, 9, 16, 5, 16, 4, 9}, r[3]);
    l.Rect(7, 2, 4, 2, C("ink.0"));  // the neck
    for (int y = 3; y < 16; ++y)
      for (int x = 3; x < 16; ++x) {
        // The patterns only touch pixels the body already drew, and never the neck.
        if (!l.On(x, y) || l.Get(x, y) == C("ink.0")) continue;
        const bool left = x < 9;
        if (look == "chain" || look == "chainshirt") {
          // Chain mail is a checkerboard, lighter (r[4]) on the left half than on the right
          // (r[3]).
          if ((x + y) % 2 == 0) l.Put(x, y, r[left ? 4 : 3]);
        } else if (look == "scale") {
          // Scale armour has a line every third row, plus marks on the row above it that shift by
          // one pixel every three rows.
          if ((y % 3 == 0) || ((x + (y / 3) % 2) % 3 == 0 && y % 3 == 2)) l.Put(x, y, r[1]);
        } else if (look == "banded") {
          if (y % 3 == 0) l.Put(x, y, r[1]);
        } else if (look == "splint") {
          if (x % 3 == 0 && y > 6) l.Put(x, y, r[1]);
        } else if (look == "studded") {
          if (x % 3 == 1 && y % 3 == 1) l.Put(x, y, steel[4]);
        } else if (look == "padded") {
          // Padded armour has two diagonal families. The +20 keeps x − y from going negative: its
          // lowest value here is 3 − 15 = −12, which becomes 8.
          if ((x + y) % 4 == 0 || (x - y + 20) % 4 == 0) l.Put(x, y, r[1]);
        } else if (look == "plate" || look == "breastplate" || look == "halfplate") {
          if (x == 5 && y > 4 && y < 12) l.Put(x, y, r.back());
        }
      }
    // These looks change the skirt rows after the pattern: the chainshirt cuts rows 13 to 15, and
    // the breastplate and halfplate replace them with leather or grey. The belt is drawn last so
    // that it lies on top.
    if (look == "chainshirt") l.Rect(4, 13, 10, 3, kClear);
    if (look == "breastplate") l.Rect(5, 12, 8, 4, leather[2]);
    if (look == "halfplate") l.Rect(5, 12, 8, 4, Rp("grey.1 grey.2 grey.3")[1]);
    l.Rect(5, 11, 8, 1, leather[1]);  // belt
  } else if (kind == "arrows" || kind == "bolts") {
    const bool bolts = kind == "bolts";
    // fletch= names one palette colour, not a ramp.
    const uint32_t fletch = C(p.Opt("fletch", "grey.5").c_str());
    // Three arrows are offset by o = −3, 0 and 3. Each has a shaft, a 2-wide head going down-left
    // from its tip, and fletching from t 0.05 to 0.2. Bolts stop at 0.75.
    for (int i = 0; i < 3; ++i) {
      const float o = (i - 1) * 3.0f;
      const float len = bolts ? 0.75f : 1.0f;
      l.Line(DX(0.05f) + o, DY(0.05f) + o * 0.2f, DX(len) + o * 0.2f, DY(len) + o, 1.0f, wood[3]);
      l.Line(DX(len) + o * 0.2f, DY(len) + o, DX(len) + o * 0.2f - 1.5f, DY(len) + o + 1.5f, 2.0f, steel[3]);
      l.Line(DX(0.05f) + o, DY(0.05f) + o * 0.2f, DX(0.2f) + o, DY(0.2f) + o * 0.2f, 2.0f, fletch);
    }
  } else if (kind == "scroll") {
    // The parchment has rolled ends, three written lines at y 7, 9 and 11, and a cloth seal at the
    // bottom.
    l.Rect(4, 5, 10, 8, C("skin.2"));
    l.Ellipse(4, 9, 2.0f, 4.5f, C("skin.1"));
    l.Ellipse(14, 9, 2.0f, 4.5f, C("skin.1"));
    for (int y = 7; y < 12; y += 2) l.Line(6, y, 12, y, 1.0f, C("stone.1"));
    l.Ellipse(9, 13, 2.0f, 1.8f, cloth[2]);
    l.Put(8, 12, cloth[3]);
  } else if (kind == "ring") {
    // The band is drawn and its hole cut twice. The hole that remains is the last one (3.2 by 2.4
    // at (9, 11.5)), and the gem sits on top.
    l.Ellipse(9, 11, 5.0f, 4.0f, gold[2]);
    l.Ellipse(9, 11.5f, 3.0f, 2.2f, kClear);
    l.Ellipse(8, 10, 4.3f, 3.2f, kClear);
    l.Ellipse(9, 11, 5.0f, 4.0f, gold[2]);
    l.Ellipse(9, 11.5f, 3.2f, 2.4f, kClear);
    // The glint runs x 4 to 8 at y 9 + (x − 4)/3, so x 4 to 6 fall on row 9 and x 7 and 8 on row
    // 10.
    for (int x = 4; x < 9; ++x) l.Put(x, 9 + (x - 4) / 3, gold[4]);
    l.Ellipse(9, 6, 2.6f, 2.6f, cloth[2]);
    l.Put(8, 5, cloth.back());
  } else if (kind == "bracers") {
    // Two bracers stand side by side, 6 pixels apart, each with a dark edge and a gold band at row
    // 8.
    for (int i = 0; i < 2; ++i) {
      l.Polygon({3.0f + i * 6, 4, 8.0f + i * 6, 4, 9.0f + i * 6, 14, 2.0f + i * 6, 14}, cloth[2]);
      l.Line(3.0f + i * 6, 5, 3.0f + i * 6, 13, 1.0f, cloth.back());
      l.Rect(3 + i * 6, 8, 5, 1, gold[3]);
    }
  } else if (kind == "belt") {
    // The buckle is a gold frame with its middle cleared, and a tongue drawn across the cleared
    // part.
    l.Rect(2, 7, 14, 4, leather[2]);
    l.Rect(2, 7, 14, 1, leather[3]);
    l.Rect(7, 6, 4, 6, gold[2]);
    l.Rect(8, 7, 2, 4, kClear);
    l.Rect(8, 8, 3, 2, gold[4]);
  } else if (kind == "boots") {
    // The second boot is 5 pixels to the right and one tone lighter, because it uses leather[2 +
    // i].
    for (int i = 0; i < 2; ++i) {
      const float o = i * 5.0f;
      l.Polygon({3 + o, 2, 7 + o, 2, 7 + o, 11, 10 + o, 12, 10 + o, 15, 3 + o, 15}, leather[2 + i]);
      l.Rect(static_cast<int>(3 + o), 2, 4, 2, leather[4]);
    }
  } else if (kind == "circlet" || kind == "helm") {
    if (kind == "helm") {
      // The helm's disc is cut flat at row 10 by clearing everything below. A brow band, a nasal
      // bar and a highlight are then drawn on it.
      l.Ellipse(9, 10, 6.5f, 6.5f, steel[2]);
      l.Rect(2, 10, 15, 7, kClear);
      l.Rect(3, 10, 13, 3, steel[2]);
      l.Rect(8, 10, 2, 6, steel[3]);
      l.Ellipse(7, 7, 2.0f, 1.5f, steel.back());
    } else {
      // The circlet is an ellipse with a smaller one cleared inside it, which leaves a thin band,
      // with a cloth gem above.
      l.Ellipse(9, 10, 7.0f, 3.5f, gold[2]);
      l.Ellipse(9, 10, 5.5f, 2.2f, kClear);
      l.Ellipse(9, 7, 1.8f, 1.8f, cloth[2]);
      l.Put(8, 6, cloth.back());
    }
  } else if (kind == "cloak") {
    // This is a trapezoid in cloth[1] with a lighter left panel, a dark middle fold and a gold
    // clasp.
    l.Polygon({6, 2, 12, 2, 16, 16, 2, 16}, cloth[1]);
    l.Polygon({6, 2, 9, 2, 8, 16, 2, 16}, cloth[2]);
    l.Line(9, 3, 9, 15, 1.0f, cloth[0]);
    l.Ellipse(9, 3, 1.5f, 1.5f, gold[3]);
  } else if (kind == "amulet") {
    // The chain is 17 pixels over a half circle of radius 6 centred at (9, 3). The sine is
    // positive over 0 to π, so it hangs down to row 9.
    for (int i = 0; i <= 16; ++i) {
      const float a = kPi * i / 16;
      l.Put(static_cast<int>(9 + std::cos(a) * 6), static_cast<int>(3 + std::sin(a) * 6), gold[3]);
    }
    l.Ellipse(9, 12, 3.5f, 3.5f, gold[2]);
    l.Ellipse(9, 12, 2.0f, 2.0f, cloth[2]);
    l.Put(8, 11, cloth.back());
  } else if (kind == "gold" || kind == "coin") {
    // The five coins of a pile sit at x 5, 9, 13, 5, 9 and y 12, 11, 12, 7, 8 (the fourth is 12 −
    // 4 − 1 = 7). A single coin sits at (9, 9).
    const int n = kind == "coin" ? 1 : 5;
    for (int i = 0; i < n; ++i) {
      const float x = kind == "coin" ? 9 : 5 + (i % 3) * 4, y = kind == "coin" ? 9 : 12 - (i / 3) * 4 - (i % 2);
      l.Ellipse(x, y, 3.0f, 2.3f, gold[1]);
      l.Ellipse(x, y - 0.6f, 3.0f, 2.0f, gold[3]);
      l.Put(static_cast<int>(x) - 1, static_cast<int>(y) - 1, gold.back());
    }
  } else if (kind == "coins") {
    // A stack of coins and one more lying in front of it: the purse of a
    // hundred and more.
    for (int i = 0; i < 4; ++i) {
      // Four coins are stacked from y 12 up to 6, and only the top one is lit with gold[3].
      const float y = 12.0f - i * 2.0f;
      l.Ellipse(7, y, 3.0f, 2.3f, gold[1]);
      l.Ellipse(7, y - 0.6f, 3.0f, 2.0f, i == 3 ? gold[3] : gold[2]);
    }
    l.Put(6, 5, gold.back());
    l.Ellipse(12, 13, 3.0f, 2.3f, gold[1]);
    l.Ellipse(12, 12.4f, 3.0f, 2.0f, gold[3]);
    l.Put(11, 12, gold.back());
  } else if (kind == "gem") {
    // The default cut is round. The pearl and eye cuts return early, so they skip the shared
    // highlight at the end.
    const std::string cut = p.Choice("cut", {"round", "long", "square", "pearl", "eye"});
    if (cut == "pearl") {
      // A sphere, not a cut stone: its shade in a crescent to the bottom
      // right, a soft lustre and one bright point to the top left.
      l.Ellipse(9, 9, 5.2f, 5.2f, cloth[0]);
      l.Ellipse(8.5f, 8.5f, 4.3f, 4.3f, cloth[1]);
      l.Ellipse(8, 8, 2.6f, 2.6f, cloth[2]);
      l.Put(7, 7, cloth.back());
      l.Put(7, 6, cloth.back());
      l.Put(6, 7, cloth.back());
      return;
    }
    if (cut == "eye") {
      // A round stone with a slit of black down its middle, like an eye.
      l.Ellipse(9, 9, 5.0f, 5.0f, cloth[1]);
      l.Ellipse(8, 8, 3.0f, 3.0f, cloth[2]);
      l.Line(9, 5, 9, 13, 1.2f, C("ink.0"));
      l.Put(7, 6, cloth.back());
      return;
    }
    if (cut == "round") {
      l.Ellipse(9, 9, 5.0f, 5.0f, cloth[1]);
      l.Ellipse(8, 8, 3.0f, 3.0f, cloth[2]);
    } else if (cut == "long") {
      // The long cut is a tall diamond with its left half lit.
      l.Polygon({9, 2, 14, 7, 9, 16, 4, 7}, cloth[1]);
      l.Polygon({9, 2, 9, 16, 4, 7}, cloth[2]);
    } else {
      // The square cut is a lit table over a pointed base, with one facet line in cloth[0].
      l.Polygon({4, 7, 7, 4, 11, 4, 14, 7, 9, 15}, cloth[1]);
      l.Polygon({4, 7, 7, 4, 11, 4, 14, 7}, cloth[2]);
      l.Line(7, 7, 9, 14, 1.0f, cloth[0]);
    }
    l.Put(7, 6, cloth.back());
    l.Put(8, 6, cloth.back());
  } else if (kind == "lantern") {
    // The lantern is a glowing pane inside a steel frame of two posts, a top and a bottom, with a
    // handle and a flame.
    l.Rect(6, 5, 7, 10, C("fire.2"));
    l.Rect(7, 6, 5, 8, C("skin.2"));
    for (int x : {5, 13}) l.Rect(x, 5, 1, 10, steel[1]);
    l.Rect(5, 4, 9, 1, steel[2]);
    l.Rect(5, 15, 9, 1, steel[2]);
    l.Ellipse(9, 2.5f, 2.0f, 1.5f, steel[3]);
    l.Ellipse(9, 10, 1.2f, 2.0f, C("fire.1"));
  } else if (kind == "letter" || kind == "strangeletter") {
    // The letter and the strange letter differ only in the paper colour and the seal colour.
    l.Rect(3, 5, 13, 9, kind == "letter" ? C("skin.2") : C("stone.2"));
    l.Line(3, 5, 9, 10, 1.0f, C("stone.1"));
    l.Line(15, 5, 9, 10, 1.0f, C("stone.1"));
    l.Ellipse(9, 10, 1.8f, 1.8f, kind == "letter" ? C("red.2") : C("purple.2"));
  } else if (kind == "key") {
    // The key has a bow with a hole, a shaft running up-right, and two teeth across its end.
    l.Ellipse(5, 12, 3.0f, 3.0f, gold[2]);
    l.Ellipse(5, 12, 1.2f, 1.2f, kClear);
    l.Line(7, 10, 15, 3, 1.5f, gold[3]);
    l.Line(12, 5, 14, 7, 1.0f, gold[3]);
    l.Line(14, 3, 16, 5, 1.0f, gold[3]);
  } else if (kind == "block") {
    // Three faces of a cube go from light (top) to dark (right).
    l.Polygon({3, 7, 9, 4, 15, 7, 9, 10}, C("stone.3"));
    l.Polygon({3, 7, 9, 10, 9, 16, 3, 13}, C("stone.2"));
    l.Polygon({9, 10, 15, 7, 15, 13, 9, 16}, C("stone.1"));
  } else if (kind == "corpse") {
    l.Ellipse(4, 11, 2.0f, 2.0f, C("skin.0"));
    l.Line(6, 11, 12, 10, 3.0f, C("red.1"));
    l.Line(12, 10, 16, 12, 1.5f, C("brown.1"));
    l.Line(12, 9, 16, 8, 1.5f, C("brown.1"));
  } else if (kind == "wand") {
    // Seven shapes (0-6) in the colour of the spell's picture group.
    const int shape = p.OptInt("shape", 0, 0, 6);
    // Shape 6 has a stone shaft, the odd shapes (1, 3, 5) a dark shaft, and shapes 0, 2 and 4 a
    // wooden one.
    const Ramp shaft = shape == 6 ? Rp("stone.1 stone.2 stone.3 skin.2") : shape % 2 ? Rp("ink.0 brown.0 brown.1 brown.2") : wood;
    Stroke(l, DX(0.1f), DY(0.1f), DX(0.78f), DY(0.78f), shape == 3 ? 1.5f : 2.0f, shaft);
    // Shape 2 puts fire pixels along the shaft every 0.12, from t 0.15.
    if (shape == 2)
      for (float t = 0.15f; t < 0.75f; t += 0.12f) l.Put(static_cast<int>(DX(t)) + 1, static_cast<int>(DY(t)), C("fire.1"));
    // A cloth wrap covers the upper part of the shaft (0.45 to 0.78) in the colour= ramp.
    Stroke(l, DX(0.45f), DY(0.45f), DX(0.78f), DY(0.78f), shape == 3 ? 2.0f : 2.5f, cloth);
    // The tip sits at t 0.84, about (13.4, 4.6). Shapes 1 and 5 end in a ball, shape 4 in a star,
    // and the rest in a triangle. Shape 5 also gets a gold cap at the butt.
    const float tx = DX(0.84f), ty = DY(0.84f);
    if (shape == 1 || shape == 5) l.Ellipse(tx, ty, 2.6f, 2.6f, cloth[2]);
    else if (shape == 4) Symbol(l, "star", tx, ty, 8, cloth);
    else l.Polygon({tx + 3, ty - 3, tx - 2.0f, ty - 1.5f, tx + 1.5f, ty + 2.0f}, cloth[2]);
    l.Put(static_cast<int>(tx) - 1, static_cast<int>(ty) - 1, cloth.back());
    if (shape == 5) l.Ellipse(DX(0.12f), DY(0.12f), 1.6f, 1.6f, gold[3]);
  } else {
    // Fail throws with the line's file:line in front of the message.
    p.Fail("no item " + DoubleQuotedBytes(kind));
  }
}

// The colour plate of a spell's school.
Ramp School(const std::string& school) {
  // Each school's ramp has four entries. An unknown school throws without a file:line; the spell
  // painter catches that and fails the line.
  if (school == "abjuration") return Rp("blue.0 blue.1 blue.2 blue.3");
  if (school == "conjuration") return Rp("green.0 green.1 green.2 green.3");
  if (school == "divination") return Rp("teal.0 teal.0 teal.1 teal.2");
  if (school == "enchantment") return Rp("red.0 purple.1 purple.2 red.3");
  if (school == "evocation") return Rp("red.0 red.1 red.2 red.3");
  if (school == "illusion") return Rp("purple.0 purple.1 purple.2 purple.3");
  if (school == "necromancy") return Rp("ink.0 grey.0 grey.1 grey.2");
  if (school == "transmutation") return Rp("brown.0 brown.1 brown.2 brown.3");
  if (school == "divine") return Rp("brown.2 brown.3 brown.4 fire.1");
  if (school == "metamagic") return Rp("ink.0 blue.0 purple.1 blue.2");
  throw SourceError("no school " + DoubleQuotedBytes(school));
}

// The symbol's own colours on a plate.
Ramp SymbolColours(const std::string& symbol) {
  // Any symbol not named here gets the same ramp as bolt.
  if (symbol == "fire" || symbol == "burst" || symbol == "sun") return Rp("red.3 fire.0 fire.1 fire.2 skin.2");
  if (symbol == "frost") return Rp("blue.3 blue.4 blue.5 grey.5");
  if (symbol == "bolt") return Rp("fire.1 fire.2 skin.2 grey.5");
  if (symbol == "acid" || symbol == "drop" || symbol == "cloud") return Rp("green.3 green.4 green.5 skin.2");
  if (symbol == "heal" || symbol == "plus") return Rp("grey.4 grey.5 grey.5");
  if (symbol == "vines" || symbol == "bugs") return Rp("green.2 green.3 green.4 green.5");
  if (symbol == "web" || symbol == "ghost" || symbol == "swirl") return Rp("grey.3 grey.4 grey.5");
  if (symbol == "portal" || symbol == "eye") return Rp("teal.1 teal.2 blue.5 grey.5");
  if (symbol == "spider" || symbol == "paw" || symbol == "dark") return Rp("ink.0 grey.0 grey.1 grey.2");
  return Rp("fire.1 fire.2 skin.2 grey.5");
}

// A disc in r[1] sits under a lighter disc shifted up-left, and both sit under an r[1] disc
// shifted down-right, which leaves a lit crescent at the top left. The highlight pixels run x 4 to
// 8 at y 4 + (8 − x)/2, that is rows 6, 5, 5, 4 and 4.
void Plate(Layer& l, const Ramp& r) {
  l.Ellipse(9, 9, 8.0f, 8.0f, r[1]);
  l.Ellipse(8.3f, 8.3f, 6.8f, 6.8f, r[2]);
  l.Ellipse(9.2f, 9.2f, 6.2f, 6.2f, r[1]);
  for (int x = 4; x < 9; ++x) l.Put(x, 4 + (8 - x) / 2, r.back());
}

}  // namespace

void AddIconPainters(PainterMap& m) {
  // Only the first plain word (the kind) is read, so the frame map refuses any second plain word.
  // Only the line's first frame is drawn.
  m["item"] = [](const Paint& p) {
    Layer l(p.W(), p.H());
    Item(l, p.Arg(0), p);
    l.Outline(kInk);
    p.Put(p.first, l);
  };
  // spell SYMBOL SCHOOL: a spell's icon.
  m["spell"] = [](const Paint& p) {
    Layer l(p.W(), p.H());
    try {
      // The school is the second word, evocation by default. School and Symbol may throw without a
      // place, and Fail puts the line's file:line in front. The frame map sees that prefix and
      // does not add it again.
      Plate(l, School(p.Arg(1, "evocation")));
      Symbol(l, p.Arg(0), 9, 9, 11, SymbolColours(p.Arg(0)));
    } catch (const SourceError& e) {
      p.Fail(e.what());
    }
    l.Outline(kInk);
    p.Put(p.first, l);
  };
  // status SYMBOL good|bad|plain: a condition's badge.
  m["status"] = [](const Paint& p) {
    Layer l(p.W(), p.H());
    // The mood is plain by default; an unknown mood refuses the line.
    const std::string mood = p.Word(1, "the mood", {"plain", "good", "bad"});
    const Ramp rim = mood == "good" ? Rp("green.1 green.3 green.4") : mood == "bad" ? Rp("red.0 red.2 red.3") : Rp("grey.1 grey.3 grey.4");
    l.Rect(1, 1, 16, 16, rim[1]);
    l.Rect(2, 2, 14, 14, C("grey.0"));
    // The top and left edges are lit with rim[2], and the bottom and right edges are shaded with
    // rim[0], on the same 1 to 16 span as the rim.
    for (int i = 1; i < 17; ++i) {
      l.Put(i, 1, rim[2]);
      l.Put(1, i, rim[2]);
      l.Put(i, 16, rim[0]);
      l.Put(16, i, rim[0]);
    }
    try {
      Symbol(l, p.Arg(0), 9, 9, 11, SymbolColours(p.Arg(0)));
    } catch (const SourceError& e) {
      p.Fail(e.what());
    }
    l.Outline(kInk);
    p.Put(p.first, l);
  };
  // The box behind an item or a spell: a dark inset square.
  m["slot"] = [](const Paint& p) {
    Layer l(p.W(), p.H());
    // The box is a grey.1 border around a grey.0 inset. Its top and left edges are ink.0 and its
    // bottom and right edges grey.3, so it looks sunken.
    l.Rect(0, 0, p.W(), p.H(), C("grey.1"));
    l.Rect(1, 1, p.W() - 2, p.H() - 2, C("grey.0"));
    for (int i = 0; i < p.W(); ++i) {
      l.Put(i, 0, C("ink.0"));
      l.Put(0, i, C("ink.0"));
      l.Put(i, p.H() - 1, C("grey.3"));
      l.Put(p.W() - 1, i, C("grey.3"));
    }
    p.Put(p.first, l);
  };
  // empty-slot KIND: the faint shape of what an empty box takes.
  m["empty-slot"] = [](const Paint& p) {
    Layer l(p.W(), p.H());
    // This uses the same shapes as the item painter, so it takes the same kinds and options. Each
    // drawn pixel is then replaced by a two-grey dither on (x + y) parity, and no outline is
    // added.
    Item(l, p.Arg(0), p);
    for (int y = 0; y < l.H(); ++y)
      for (int x = 0; x < l.W(); ++x)
        if (l.On(x, y)) l.Put(x, y, (x + y) % 2 ? C("grey.2") : C("grey.1"));
    p.Put(p.first, l);
  };
  // ui-mark KIND: marks of the item and spell screens.
  m["ui-mark"] = [](const Paint& p) {
    Layer l(p.W(), p.H());
    const std::string kind = p.Arg(0);
    // c is the middle of the frame, 9 for a frame 18 wide.
    const float c = p.W() / 2.0f;
    if (kind == "blocked" || kind == "none") {
      l.Ellipse(c, c, 7.5f, 7.5f, C("red.3"));
      l.Ellipse(c, c, 5.5f, 5.5f, kClear);
      l.Line(c - 5, c + 5, c + 5, c - 5, 2.0f, C("red.3"));
    } else if (kind == "turn") {
      l.Polygon({c - 5, 4, c + 5, 4, c, 12}, C("fire.2"));
      l.Polygon({c - 3, 5, c + 3, 5, c, 10}, C("skin.2"));
    } else if (kind == "frame-slot") {
      for (int i = 0; i < p.W(); ++i) {
        l.Put(i, 0, C("brown.3"));
        l.Put(0, i, C("brown.3"));
        l.Put(i, p.H() - 1, C("brown.1"));
        l.Put(p.W() - 1, i, C("brown.1"));
      }
    } else if (kind == "link-left" || kind == "link-right") {
      l.Rect(0, 8, p.W(), 2, C("brown.3"));
      l.Rect(kind == "link-left" ? p.W() - 4 : 0, 6, 4, 6, C("brown.2"));
    } else if (kind == "link-up" || kind == "link-down") {
      l.Rect(8, 0, 2, p.H(), C("brown.3"));
    } else if (kind == "scroll-blue" || kind == "scroll-red" || kind == "scroll-mark") {
      // A seal whose bands carry the key colours the game cycles.
      const uint32_t blue[5] = {0xFF035DC3u, 0xFF0F75FFu, 0xFF269BFEu, 0xFF56B7FAu, 0xFF65F9F4u};
      const uint32_t red[5] = {0xFF7B1400u, 0xFF971807u, 0xFFBB1B1Bu, 0xFFFF0000u, 0xFFFF0000u};
      // scroll-red uses the red bands, and scroll-blue and scroll-mark both use the blue ones.
      const uint32_t* keys = kind == "scroll-red" ? red : blue;
      for (int y = 0; y < p.H(); ++y)
        for (int x = 0; x < p.W(); ++x) {
          // This is a disc of radius 4.5 centred at (13, 13), sampled at pixel centres. The band
          // is min(4, (1 − d)·5): the rim (d 1) gives 0, d 0.5 gives 2, and the middle is clamped
          // to 4.
          const float d = std::hypot(x + 0.5f - 13, y + 0.5f - 13) / 4.5f;
          if (d <= 1) l.Put(x, y, keys[std::min(4, static_cast<int>((1 - d) * 5))]);
        }
    } else {
      p.Fail("no mark " + DoubleQuotedBytes(kind));
    }
    // Every mark is outlined in kInk and drawn on the line's first frame only.
    l.Outline(kInk);
    p.Put(p.first, l);
  };
}
