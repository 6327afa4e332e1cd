// What the label tests share: a sample tape, preferences, a jam-code table of
// their own, and lookups in the recording context's log.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/fieldtext.h"
#include "platform/core/memblock.h"
#include "platform/gui/application.h"
#include "platform/gui/recordingdc.h"
#include "rblabel/rblabel.h"

namespace labeltest {

class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::ensureTestApplication(); }
};

inline void setFace(rbLOGFONT& font, const char* face, int height) {
  plat::setFieldText(font.lfFaceName, sizeof font.lfFaceName, face);
  font.lfHeight = static_cast<std::int16_t>(height);
}

// A tape of the format with every label font set, shown on 8 May 1977.
inline TAPE sampleTape(const char* format = "C") {
  TAPE t;
  t.ClearData();
  std::memcpy(t.formatCode, format, std::min<std::size_t>(std::strlen(format) + 1, 2));
  const char* faces[7] = {"Times New Roman", "Arial", "Arial", "Times New Roman", "Arial", "Arial", "Arial"};
  const int heights[7] = {20, 24, 18, 16, 14, 26, 16};
  for (int i = 0; i < 7; ++i) setFace(t.fonts[i], faces[i], heights[i]);
  t.locationSpineSize = 16;
  t.dateSetFrontSize = 20;
  plat::setFieldText(t.artist, sizeof t.artist, "Grateful Band");
  plat::setFieldText(t.date, sizeof t.date, "19770508");
  plat::setFieldText(t.location, sizeof t.location, "Barton Hall");
  return t;
}

inline void setTitle(TAPE& t, int slot, const char* title, int jamCode = 0) {
  plat::setFieldText(t.songs[slot].title, sizeof t.songs[slot].title, title);
  t.songs[slot].jamCode = static_cast<std::int16_t>(jamCode);
}

inline LABELPREFS noPrefs() {
  LABELPREFS p{};
  p.dateSeparator = '/';
  return p;
}

// A jam-code table as the program builds it: record 0, the codes, and one
// zero record behind them while there is room.
class JamTable {
 public:
  explicit JamTable(int codes = 0) {
    const int records = codes + (codes < MAX_JAM_CODES ? 2 : 1);
    handle_ = plat::allocBlock(records * sizeof(JAMCODE));
    JAMCODE& none = at(0);
    plat::setFieldText(none.symbolFace, sizeof none.symbolFace, "Times New Roman");
    for (int i = 1; i <= codes; ++i) define(i, "*");
  }
  ~JamTable() { plat::freeBlock(handle_); }
  JamTable(const JamTable&) = delete;
  JamTable& operator=(const JamTable&) = delete;

  plat::BlockHandle& handle() { return handle_; }
  // The record, reached through the block (unlocked again at once; the block
  // does not move in tests).
  JAMCODE& at(int code) {
    JAMCODE* base = reinterpret_cast<JAMCODE*>(plat::lockBlock(handle_));
    plat::unlockBlock(handle_);
    return base[code];
  }
  JAMCODE& define(int code, const char* symbol, const char* face = "Arial") {
    JAMCODE& r = at(code);
    std::memset(&r, 0, sizeof r);
    const std::string name = "Code" + std::to_string(code);
    plat::setFieldText(r.codeName, sizeof r.codeName, name.c_str());
    plat::setFieldText(r.symbolFace, sizeof r.symbolFace, face);
    plat::setFieldText(r.symbolText, sizeof r.symbolText, symbol);
    return r;
  }

 private:
  plat::BlockHandle handle_ = nullptr;
};

inline std::vector<plat::DCCall> textsCalls(const plat::RecordingDC& dc) { return dc.calls(plat::DCOp::TextOut); }

// The first TextOut of the text; fails the test when there is none.
inline plat::DCCall textCall(const plat::RecordingDC& dc, const std::string& text) {
  for (const plat::DCCall& c : dc.calls(plat::DCOp::TextOut))
    if (c.text == text) return c;
  ADD_FAILURE() << "no text \"" << text << "\" was drawn";
  return {};
}

inline bool drew(const plat::RecordingDC& dc, const std::string& text) {
  for (const plat::DCCall& c : dc.calls(plat::DCOp::TextOut))
    if (c.text == text) return true;
  return false;
}

// Metrics and widths of a font on the context, as the drawing measures them.
inline TEXTMETRIC metricsIn(TDC& dc, const TFont& font) {
  TFont previous = dc.SelectObject(font);
  TEXTMETRIC tm;
  dc.GetTextMetrics(tm);
  dc.SelectObject(previous);
  return tm;
}

inline int widthIn(TDC& dc, const TFont& font, const std::string& text) {
  TFont previous = dc.SelectObject(font);
  const int w = dc.GetTextExtent(text.data(), static_cast<int>(text.size())).cx;
  dc.SelectObject(previous);
  return w;
}

// The point of a call, in label units (y back downward).
inline TPoint labelPoint(const plat::DCCall& c) { return c.points.empty() ? TPoint{} : TPoint{c.points[0].x, -c.points[0].y}; }

}  // namespace labeltest
