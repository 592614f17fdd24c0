/*
 * Shared helpers for the sound tool. They read the recipe text, split it into lines with trailing
 * comments cut off, and parse and range-check numbers. They also spot recipe lines written out of
 * use inside comments and encode interleaved stereo float samples as a 16-bit PCM WAV file. Every
 * check reports through Fail, so callers catch SourceFault to learn where and why input was
 * refused.
 */
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/comment_joins.h"
#include "common/near_names.h"
#include "common/shown_bytes.h"
#include "common/source_bytes.h"
#include "common/source_decimals.h"
#include "common/source_lines.h"
#include "common/source_numbers.h"
#include "common/tool_files.h"
#include "soundmaker.h"

// Always throws; the message is "where: what", with where usually "file:line".
void Fail(const std::string& where, const std::string& what) { throw SourceFault(where + ": " + what); }

std::string ReadTextFile(const std::string& path) {
  std::string text;
  if (!ReadSourceFile(path, &text)) Fail(path, "cannot be read");
  return text;
}

namespace {

// A '#' starts a comment only at the line's start or after a blank or tab. For example, in "a#b #
// c" the result is 4, and it is the line's size when there is no mark.
size_t CommentMark(std::string_view line) {
  size_t mark = 0;
  while (mark < line.size() && !(line[mark] == '#' && (mark == 0 || line[mark - 1] == ' ' || line[mark - 1] == '\t'))) ++mark;
  return mark;
}

// A number as the messages write it: "5", "0.25", "-1".
std::string Shown(double v) {
  char text[32];
  // to_chars without a format gives the shortest form that reads back exactly, so 0.25 shows as
  // "0.25", not "0.250000".
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::string(text, end);
}

}  // namespace

std::vector<SoundLine> SoundLines(const std::string& text, const IsSoundLine& isLine) {
  // Asks whether a comment's tail reads as a whole line, after cutting any comment of its own.
  const auto wholeLine = [&](std::string_view tail, bool glued) {
    return isLine(LineWords(tail.substr(0, CommentMark(tail))), glued);
  };
  std::vector<SoundLine> lines;
  for (const ReadLine& read : LinesWithJoins(SourceLines(text), CommentMark, wholeLine))
    lines.push_back({read.number, CutLineAt(read.text, CommentMark(read.text)), read.joinFault, read.joined});
  return lines;
}

std::vector<std::string> Words(const std::string& line) { return LineWords(line); }

int ParseInt(const std::string& where, const std::string& text) {
  long long v = 0;
  if (!ReadWholeNumber(text, &v)) Fail(where, QuotedBytes(text) + " is not a whole number");
  // Bounded before narrowing, so the cast to int cannot overflow.
  if (v < -1000000 || v > 1000000) Fail(where, QuotedBytes(text) + " is out of range");
  return static_cast<int>(v);
}

int ParseInt(const std::string& where, const std::string& name, const std::string& text, int low, int high) {
  long long v = 0;
  if (!ReadWholeNumber(text, &v)) Fail(where, name + " wants a whole number, not " + QuotedBytes(text));
  // Both ends are inclusive.
  if (v < low || v > high) Fail(where, name + " is " + std::to_string(low) + " to " + std::to_string(high) + ", not " + text);
  return static_cast<int>(v);
}

double ParseNumber(const std::string& where, const std::string& text) {
  double v = 0;
  if (!ReadDecimal(text, &v)) Fail(where, QuotedBytes(text) + " is not a number");
  if (std::fabs(v) > 1e6) Fail(where, QuotedBytes(text) + " is out of range");
  return v;
}

void NeedRange(const std::string& where, const std::string& name, double v, double low, double high) {
  if (v < low || v > high) Fail(where, name + " is " + Shown(low) + " to " + Shown(high) + ", not " + Shown(v));
}

void CheckLineBytes(const std::string& where, const CommentedLine& line) {
  if (const std::string fault = RefusedLineFault(line); !fault.empty()) Fail(where, fault);
}

void CheckCommentAfterWords(const std::string& where, const CommentedLine& line) {
  // Faults only a line that has both words and a comment glued after them.
  if (!line.comment.empty() && !Words(line.text).empty() && GluedAfterWords(line.comment))
    Fail(where, GluedCommentMessage(line.comment));
}

bool MayBeHeadingWord(const std::string& written, const std::string& word) {
  return MayBeginWithWord(written, word) || OneByteApart(written, word) ||
         (written.size() > word.size() && written.compare(0, word.size(), word) == 0);
}

std::string LineOutOfUse(const std::string& comment, const std::vector<std::string>& words,
                         const std::function<bool(const std::vector<std::string>&)>& isLine, bool* damaged) {
  auto reads = [&](std::string_view h) {
    const std::vector<std::string> w = LineWords(h.substr(0, CommentMark(h)));
    return !w.empty() && std::find(words.begin(), words.end(), w[0]) != words.end() && isLine(w);
  };
  std::string line = HeadingOutOfUse(comment, {}, reads);
  // First tries with no required word, then each word in turn, stopping at the first line found.
  for (size_t i = 0; line.empty() && i < words.size(); ++i) line = HeadingOutOfUse(comment, {words[i]}, reads);
  *damaged = !line.empty() && line != CommentText(comment);
  return TrimBlanks(std::string_view(line).substr(0, CommentMark(line)));
}

// The canonical 44-byte header: RIFF, WAVE, a 16-byte "fmt " chunk, "data".
std::vector<uint8_t> WavBytes(const Stereo& samples) {
  std::vector<uint8_t> wav;
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* four) {
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<uint8_t>(four[i]));
  };
  // Samples are interleaved left and right, so an odd trailing sample is dropped.
  const uint32_t frames = static_cast<uint32_t>(samples.size() / 2);
  const uint32_t dataBytes = frames * 4;
  wav.reserve(44 + dataBytes);
  tag("RIFF");
  // The RIFF size counts everything after its own 8 bytes: 44 - 8 = 36, plus the data.
  put(36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  // Two channels, the rate, bytes per second of 2 channels times 2 bytes, a 4-byte frame and 16
  // bits.
  put(2, 2);
  put(kRate, 4);
  put(kRate * 4, 4);
  put(4, 2);
  put(16, 2);
  tag("data");
  put(dataBytes, 4);
  for (size_t i = 0; i < size_t{frames} * 2; ++i) {
    // Non-finite samples become silence. Others are scaled and clamped, so 1.5 gives 49150.5,
    // clamped to 32767.
    float v = std::isfinite(samples[i]) ? samples[i] * 32767.0f : 0.0f;
    v = v > 32767.0f ? 32767.0f : (v < -32768.0f ? -32768.0f : v);
    // The int16 cast truncates toward zero, and the uint16 keeps its two's-complement bits: -1.0
    // gives -32767, written as 01 80.
    put(static_cast<uint16_t>(static_cast<int16_t>(v)), 2);
  }
  return wav;
}
