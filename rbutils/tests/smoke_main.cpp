// A program that uses nothing but the two record libraries: it creates a
// catalog, appends tapes, reads them back and prints their short dates and
// value texts. Linked against build/lib/librbtape.so, librbutils.so and the
// layer's core, libplatform_core.so, only.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "rbutils/rbutils.h"

int main() {
  char dir[] = "/tmp/reelbook-smoke-XXXXXX";
  if (!mkdtemp(dir)) return 2;
  const std::string path = std::string(dir) + "/smoke.rbf";
  LABELPREFS prefs{};
  prefs.defaultSongFormat = 3;
  prefs.dateSeparator = '/';

  if (CREATENEWFILE(path.c_str()) != 1) return 3;
  TAPE t;
  t.ClearData();
  std::strcpy(t.date, CURRENT_VERSION_TAG);
  std::int16_t n = 0;
  if (WRITETAPE(path.c_str(), t, n, prefs) != 1) return 4;

  const char* dates[] = {"19770508", "197705??", "1990A   "};
  const char* formats[] = {"C", "D", "V"};
  for (int i = 0; i < 3; ++i) {
    t.ClearData();
    std::snprintf(t.artist, sizeof t.artist, "Band %d", i + 1);
    std::strcpy(t.date, dates[i]);
    std::strcpy(t.formatCode, formats[i]);
    t.sourceIndex = static_cast<std::int16_t>(i + 1);
    t.generationIndex = static_cast<std::int16_t>(i * 4);
    t.tape1Time = 90;
    t.tape2Time = static_cast<std::int16_t>(60 * i);
    n = GETTOTALTAPES(path.c_str());
    if (WRITETAPE(path.c_str(), t, n, prefs) != 1) return 5;
  }

  plat::BlockHandle quality = nullptr;
  FILLQUALITYSTRINGS(quality);
  const int count = GETTOTALTAPES(path.c_str());
  for (std::int16_t r = 1; r < count; ++r) {
    if (READTAPE(path.c_str(), t, r, prefs) != 1) return 6;
    char date[32], format[32], source[32], generation[32], times[32];
    std::printf("%s  %s  %s  %s  %s  %s\n", t.artist, t.ShortDate(date, prefs.dateSeparator),
                t.Format(format), t.Source(source), t.Generation(generation), t.GetTimeString(times));
  }
  quality = plat::freeBlock(quality);
  unlink(path.c_str());
  rmdir(dir);
  return count == 4 ? 0 : 7;
}
