// TAPE: construction, clearing, assignment and comparison with trimming,
// copying of field groups, the song layout and the tape lengths.
#include <cstdio>
#include <cstring>

#include "platform/core/fieldtext.h"
#include "rbtape/rbtape.h"

namespace {

// Carries a tape record through its life in memory: clearing, field-by-field copy, comparison,
// song layout choice and tape lengths. The small templates pass a field together with its own
// width, so text that fills a field without a terminator is still handled within bounds.
// Assignment clears the record and then fills it from a trimmed private copy, while comparison
// trims both sides stage by stage and stops at the first difference. A new record holds
// indeterminate bytes, so clear it, read into it or assign to it before using its fields.
template <std::size_t N>
void trim(char (&field)[N]) {
  plat::rightTrimField(field, N);
}

// Both arrays share one N, so copying between fields of different widths does not compile.
template <std::size_t N>
void copyText(char (&target)[N], const char (&source)[N]) {
  plat::copyFieldText(target, source, N);
}

template <std::size_t N>
bool sameText(const char (&a)[N], const char (&b)[N]) {
  return plat::fieldTextEqual(a, b, N);
}

// A tape length as read by the old conversion: leading blanks, a sign, digits
// up to the first non-digit, in 32-bit arithmetic (wrapping like the old one).
std::int16_t parseLength(const char* text) {
  // Null and empty text both give 0, as does text with no digits after the optional sign.
  if (!text) return 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  // One sign at most is consumed: "-45" gives -45, but "--45" stops at the second sign and gives
  // 0.
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Unsigned, because a long run of digits must wrap and signed overflow would be undefined.
  std::uint32_t value = 0;
  while (*p >= '0' && *p <= '9') value = value * 10u + static_cast<std::uint32_t>(*p++ - '0');
  if (negative) value = 0u - value;
  // Keeps the low 16 bits without a range check: "65537" becomes 1 and "40000" becomes -25536.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFFu));
}

// The fields are packed (unaligned), so lengths pass by value, never by reference.
std::int16_t lengthText(std::int16_t length, char* buffer) {
  // Only the upper end is limited; negative lengths pass through unchanged.
  if (length > 999) length = 0;
  // The longest result, "-32768", takes seven bytes with its terminator, so the limit of 8 never
  // cuts a number.
  std::snprintf(buffer, 8, "%d", length);
  return length;
}

}  // namespace

TAPE::TAPE() {}

// Most text fields are emptied by their first byte alone, so old characters remain behind the
// terminator. The sort key and spare4 are zeroed over their full width.
void TAPE::ClearData() {
  artist[0] = date[0] = location[0] = formatCode[0] = '\0';
  comment1[0] = spare1[0] = comment2[0] = spare2[0] = '\0';
  oldSourceLetter = 0;
  sourceIndex = tape1TypeIndex = generationIndex = locationSpineSize = 0;
  arrangement = tape2TypeIndex = spare3 = qualityID = 0;
  tape1Time = tape2Time = 0;
  for (TAPESONG& song : songs) {
    song.title[0] = '\0';
    song.jamCode = 0;
  }
  noiseReductionIndex = tape1SideB = tape2SideB = 0;
  deleted = dateSetFrontSize = 0;
  std::memset(spare4, 0, sizeof spare4);
  std::memset(artistSortKey, 0, sizeof artistSortKey);
  for (rbLOGFONT& font : fonts) ClearLOGFONT(font);
}

void TAPE::ClearLOGFONT(rbLOGFONT& font) {
  font.lfHeight = font.lfWidth = font.lfEscapement = font.lfOrientation = font.lfWeight = 0;
  font.lfItalic = font.lfUnderline = font.lfStrikeOut = font.lfCharSet = 0;
  font.lfOutPrecision = font.lfClipPrecision = font.lfQuality = font.lfPitchAndFamily = 0;
  font.lfFaceName[0] = '\0';
}

// The source arrives by value, so trimming never touches the caller's record, and assigning a
// record to itself survives the ClearData call because the copy was made before it.
TAPE TAPE::operator=(TAPE source) {
  ClearData();
  trim(source.artist);
  copyText(artist, source.artist);
  copyText(date, source.date);
  trim(source.location);
  copyText(location, source.location);

  oldSourceLetter = source.oldSourceLetter;
  sourceIndex = source.sourceIndex;
  tape1TypeIndex = source.tape1TypeIndex;
  tape1Time = source.tape1Time;
  tape2Time = source.tape2Time;
  deleted = source.deleted;
  generationIndex = source.generationIndex;
  locationSpineSize = source.locationSpineSize;
  arrangement = source.arrangement;
  tape2TypeIndex = source.tape2TypeIndex;
  spare3 = source.spare3;
  qualityID = source.qualityID;
  copyText(formatCode, source.formatCode);

  for (int i = 0; i < 34; ++i) {
    trim(source.songs[i].title);
    copyText(songs[i].title, source.songs[i].title);
    songs[i].jamCode = source.songs[i].jamCode;
  }

  trim(source.comment1);
  copyText(comment1, source.comment1);
  copyText(spare1, source.spare1);
  trim(source.comment2);
  copyText(comment2, source.comment2);
  noiseReductionIndex = source.noiseReductionIndex;
  tape1SideB = source.tape1SideB;
  tape2SideB = source.tape2SideB;
  copyText(spare2, source.spare2);

  for (int i = 0; i < 7; ++i) CopyRBFonts(fonts[i], source.fonts[i]);
  copyText(artistSortKey, source.artistSortKey);
  dateSetFrontSize = source.dateSetFrontSize;
  // spare4 is never copied: it stays as ClearData left it.
  return source;
}

// Not a read-only test: this record is trimmed along the way, and an early return leaves the later
// fields untrimmed. The other side is a copy, so its original stays as it was.
int TAPE::operator==(TAPE other) {
  trim(artist);
  trim(other.artist);
  if (!sameText(artist, other.artist)) return 0;
  if (!sameText(date, other.date)) return 0;
  trim(location);
  trim(other.location);
  if (!sameText(location, other.location)) return 0;

  if (oldSourceLetter != other.oldSourceLetter || sourceIndex != other.sourceIndex ||
      tape1TypeIndex != other.tape1TypeIndex || tape1Time != other.tape1Time ||
      tape2Time != other.tape2Time || generationIndex != other.generationIndex ||
      locationSpineSize != other.locationSpineSize || arrangement != other.arrangement ||
      tape2TypeIndex != other.tape2TypeIndex || spare3 != other.spare3 ||
      qualityID != other.qualityID)
    return 0;
  if (!sameText(formatCode, other.formatCode)) return 0;
  // The deletion mark counts, so a deleted record never equals its otherwise identical undeleted
  // twin.
  if (deleted != other.deleted) return 0;

  for (int i = 0; i < 34; ++i) {
    trim(songs[i].title);
    trim(other.songs[i].title);
    if (!sameText(songs[i].title, other.songs[i].title)) return 0;
    if (songs[i].jamCode != other.songs[i].jamCode) return 0;
  }

  trim(comment1);
  trim(other.comment1);
  trim(comment2);
  trim(other.comment2);
  if (!sameText(comment1, other.comment1) || !sameText(comment2, other.comment2)) return 0;
  if (!sameText(spare1, other.spare1)) return 0;

  if (noiseReductionIndex != other.noiseReductionIndex || tape1SideB != other.tape1SideB ||
      tape2SideB != other.tape2SideB)
    return 0;
  if (!sameText(spare2, other.spare2)) return 0;

  for (int i = 0; i < 7; ++i)
    if (!CompareRBFonts(fonts[i], other.fonts[i])) return 0;

  if (!sameText(artistSortKey, other.artistSortKey)) return 0;
  // spare4 takes no part in the result, which matches assignment: a freshly assigned record may
  // differ from its source there.
  return dateSetFrontSize == other.dateSetFrontSize ? 1 : 0;
}

// Covers three fields only; song titles and comments are trimmed by assignment and comparison
// instead. Those two in turn leave artistSortKey untrimmed, so this is where it gets shortened.
void TAPE::ShortenAll() {
  trim(artist);
  trim(location);
  trim(artistSortKey);
}

// Takes over the format, arrangement, side B, generation, source, noise reduction and quality
// values. Tape types, tape lengths, songs and fonts keep this record's own values.
void TAPE::CopyFlipData(TAPE& source) {
  copyText(formatCode, source.formatCode);
  arrangement = source.arrangement;
  tape1SideB = source.tape1SideB;
  tape2SideB = source.tape2SideB;
  generationIndex = source.generationIndex;
  sourceIndex = source.sourceIndex;
  noiseReductionIndex = source.noiseReductionIndex;
  qualityID = source.qualityID;
}

// The two size fields travel with the fonts although they lie outside the fonts array.
void TAPE::CopyFonts(TAPE& source) {
  for (int i = 0; i < 7; ++i) CopyRBFonts(fonts[i], source.fonts[i]);
  dateSetFrontSize = source.dateSetFrontSize;
  locationSpineSize = source.locationSpineSize;
}

void TAPE::CopyRBFonts(rbLOGFONT& target, rbLOGFONT& source) {
  target.lfHeight = source.lfHeight;
  target.lfWidth = source.lfWidth;
  target.lfEscapement = source.lfEscapement;
  target.lfOrientation = source.lfOrientation;
  target.lfWeight = source.lfWeight;
  target.lfItalic = source.lfItalic;
  target.lfUnderline = source.lfUnderline;
  target.lfStrikeOut = source.lfStrikeOut;
  target.lfCharSet = source.lfCharSet;
  target.lfOutPrecision = source.lfOutPrecision;
  target.lfClipPrecision = source.lfClipPrecision;
  target.lfQuality = source.lfQuality;
  target.lfPitchAndFamily = source.lfPitchAndFamily;
  copyText(target.lfFaceName, source.lfFaceName);
}

// Compares member by member, because a raw memory comparison would also see the meaningless bytes
// behind the face name's terminator.
int TAPE::CompareRBFonts(rbLOGFONT& a, rbLOGFONT& b) {
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
                 a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight &&
                 a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline &&
                 a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
                 a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
                 a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
                 sameText(a.lfFaceName, b.lfFaceName)
             ? 1
             : 0;
}

// Any preference below 3 is returned as it stands; otherwise the tape decides. The result is only
// returned, so storing it in prefs.songFormat is up to the caller.
int TAPE::GetSongFormat(LABELPREFS& prefs) {
  if (prefs.defaultSongFormat < 3) return prefs.defaultSongFormat;
  // Must come before the switch, since a 'C' overrides it: arrangement 0 gives 2 columns here but
  // 1 below. Even an arrangement outside 0 to 4 yields 2 on this path, never -1.
  if (plat::fieldContains(formatCode, sizeof formatCode, 'C')) return arrangement != 3 ? 2 : 0;
  switch (arrangement) {
    case 0:
    case 1:
    case 2: return 1;
    case 3:
    case 4: return 0;
    default: return -1;
  }
}

// The limited value is written back, so reading can change the record: a stored 1200 becomes 0,
// the buffer gets "0" and 0 is returned. The buffer needs room for 8 bytes.
int TAPE::GetTape1Time(char* buffer) { return tape1Time = lengthText(tape1Time, buffer); }

int TAPE::GetTape2Time(char* buffer) { return tape2Time = lengthText(tape2Time, buffer); }

// Stores the parsed number without the 999 limit; that is applied when GetTape1Time next runs.
void TAPE::SetTape1Time(const char* text) { tape1Time = parseLength(text); }

void TAPE::SetTape2Time(const char* text) { tape2Time = parseLength(text); }
