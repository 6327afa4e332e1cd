// plat::RecordingDC: a measuring context with a log of its calls.
#include "platform/gui/recordingdc.h"

#include <algorithm>

namespace plat {

namespace {
// Hands the base class a pointer to the list of calls kept here; the queries then copy the
// matching entries out in logged order.
int orDefault(int dpi) { return dpi > 0 ? std::min(dpi, 100000) : 300; }
}  // namespace

// Multiplying before halving keeps the half inch: 300 dpi gives 5100 / 2 = 2550 by 3300 pixels.
RecordingDC::RecordingDC(int dpiX, int dpiY)
    : TDC(orDefault(dpiX), orDefault(dpiY), orDefault(dpiX) * 17 / 2, orDefault(dpiY) * 11) {
  recordInto(&calls_);
}

std::vector<DCCall> RecordingDC::calls(DCOp op) const {
  std::vector<DCCall> out;
  for (const DCCall& call : calls_)
    if (call.op == op) out.push_back(call);
  return out;
}

std::vector<std::string> RecordingDC::texts() const {
  std::vector<std::string> out;
  for (const DCCall& call : calls_)
    if (call.op == DCOp::TextOut) out.push_back(call.text);
  return out;
}

}  // namespace plat
