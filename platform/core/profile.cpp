// The settings-file engine: parsing, lookup, editing and the per-file cache.
//
// A file is held as its lines (without their line ends), each classified once
// when parsed. Edits work on a copy of the lines; the copy replaces the cached
// file only after the new file is safely on disk, so a failed write leaves
// both the disk and the cache as they were.
//
// Another process (a second Reelbook, an editor) may change the file behind
// the cache, so a cache entry is trusted only while stat() reports the same
// file (device, inode, size, modification and change times to the
// nanosecond). The entry keeps the parsed file open: as long as it is held,
// its inode number cannot be handed to a new file, which makes the inode
// comparison exact for files replaced by rename.
#include "platform/core/profile.h"

#include "platform/core/dirs.h"
#include "platform/core/file.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace plat {
namespace {

// --- text helpers (ASCII only, independent of the locale) -------------------

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  return true;
}

std::string lowerName(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = asciiLower(c);
  return out;
}

std::string_view unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// The leading decimal number of a text, modulo 65536 so that no digit string
// can overflow; the result is the 16-bit value the old system returned.
std::int16_t leadingInt16(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::uint32_t value = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
    value = (value * 10u + static_cast<std::uint32_t>(s[i] - '0')) & 0xFFFFu;
  if (negative) value = (0x10000u - value) & 0xFFFFu;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

std::int16_t toInt16(int v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned>(v)));
}

// --- the parsed file --------------------------------------------------------

enum class LineKind { Other, Section, Entry };

struct Line {
  std::string text;   // the line as it stands in the file, without its line end
  LineKind kind = LineKind::Other;
  std::string name;   // section or key name, trimmed
  std::string value;  // entry value, trimmed and unquoted
};

struct Document {
  bool bom = false;  // the file began with a UTF-8 byte order mark; kept on rewrite
  std::vector<Line> lines;
};

Line classify(std::string text) {
  Line line;
  line.text = std::move(text);
  std::string_view t = trim(line.text);
  if (t.empty() || t.front() == ';') return line;
  if (t.front() == '[') {
    std::size_t close = t.find(']');
    if (close != std::string_view::npos) {
      line.kind = LineKind::Section;
      line.name = trim(t.substr(1, close - 1));
      return line;
    }
  }
  std::size_t eq = t.find('=');
  if (eq != std::string_view::npos) {
    line.kind = LineKind::Entry;
    line.name = trim(t.substr(0, eq));
    line.value = unquote(trim(t.substr(eq + 1)));
  }
  return line;
}

Document parse(std::string_view bytes) {
  Document doc;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    doc.bom = true;
    bytes.remove_prefix(3);
  }
  while (!bytes.empty()) {
    std::size_t nl = bytes.find('\n');
    std::string_view raw = bytes.substr(0, nl);
    bytes.remove_prefix(nl == std::string_view::npos ? bytes.size() : nl + 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    doc.lines.push_back(classify(std::string(raw)));
  }
  return doc;
}

std::string serialize(const Document& doc) {
  std::size_t total = doc.bom ? 3 : 0;
  for (const Line& l : doc.lines) total += l.text.size() + 2;
  std::string out;
  out.reserve(total);
  if (doc.bom) out += "\xEF\xBB\xBF";
  for (const Line& l : doc.lines) {
    out += l.text;
    out += "\r\n";
  }
  return out;
}

constexpr std::size_t npos = static_cast<std::size_t>(-1);

std::size_t findSection(const Document& doc, std::string_view name, std::size_t from = 0) {
  for (std::size_t i = from; i < doc.lines.size(); ++i)
    if (doc.lines[i].kind == LineKind::Section && sameName(doc.lines[i].name, name)) return i;
  return npos;
}

// One past the last line of the section whose header is at `header`.
std::size_t sectionEnd(const Document& doc, std::size_t header) {
  std::size_t i = header + 1;
  while (i < doc.lines.size() && doc.lines[i].kind != LineKind::Section) ++i;
  return i;
}

std::size_t findKey(const Document& doc, std::size_t header, std::string_view key) {
  std::size_t end = sectionEnd(doc, header);
  for (std::size_t i = header + 1; i < end; ++i)
    if (doc.lines[i].kind == LineKind::Entry && sameName(doc.lines[i].name, key)) return i;
  return npos;
}

// The names a list read returns, each once (the first spelling), in file order.
std::vector<std::string_view> listNames(const Document& doc, const char* section) {
  std::vector<std::string_view> names;
  std::unordered_set<std::string> seen;
  std::size_t begin = 0, end = doc.lines.size();
  LineKind kind = LineKind::Section;
  if (section) {
    begin = findSection(doc, trim(section));
    if (begin == npos) return names;
    end = sectionEnd(doc, begin);
    ++begin;
    kind = LineKind::Entry;
  }
  for (std::size_t i = begin; i < end; ++i) {
    const Line& l = doc.lines[i];
    if (l.kind == kind && seen.insert(lowerName(l.name)).second) names.push_back(l.name);
  }
  return names;
}

// --- edits ------------------------------------------------------------------

// Each returns whether the lines changed.

bool eraseSection(Document& doc, std::string_view section) {
  bool changed = false;
  for (std::size_t at = findSection(doc, section); at != npos; at = findSection(doc, section, at)) {
    std::size_t end = sectionEnd(doc, at);
    doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(at),
                    doc.lines.begin() + static_cast<std::ptrdiff_t>(end));
    changed = true;
  }
  return changed;
}

bool eraseKey(Document& doc, std::string_view section, std::string_view key) {
  std::size_t header = findSection(doc, section);
  if (header == npos) return false;
  bool changed = false;
  // Every copy of the key in the section goes, or a later one would show through.
  for (std::size_t at = findKey(doc, header, key); at != npos; at = findKey(doc, header, key)) {
    doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(at));
    changed = true;
  }
  return changed;
}

bool setValue(Document& doc, std::string_view section, std::string_view key, std::string_view value) {
  std::size_t header = findSection(doc, section);
  if (header == npos) {
    if (!doc.lines.empty() && !trim(doc.lines.back().text).empty())
      doc.lines.push_back(classify(std::string()));
    std::string header(1, '[');  // built in place: GCC 12 misreads "[" + string&&
    header.append(section).push_back(']');
    doc.lines.push_back(classify(header));
    doc.lines.push_back(classify(std::string(key) + "=" + std::string(value)));
    return true;
  }
  if (std::size_t at = findKey(doc, header, key); at != npos) {
    // Keep the spelling the file already uses for the key.
    std::string text = doc.lines[at].name + "=" + std::string(value);
    if (text == doc.lines[at].text) return false;
    doc.lines[at] = classify(std::move(text));
    return true;
  }
  // A new key follows the last entry, so that blank lines and comments that
  // lead into the next section stay with it.
  std::size_t insertAt = header + 1;
  for (std::size_t i = header + 1, end = sectionEnd(doc, header); i < end; ++i)
    if (doc.lines[i].kind == LineKind::Entry) insertAt = i + 1;
  doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                   classify(std::string(key) + "=" + std::string(value)));
  return true;
}

// A name or value that would not read back as written, or would split into
// lines of its own (a forged section, say), is refused instead of written.
bool writable(std::string_view section, std::string_view key, std::string_view value) {
  auto hasLineEnd = [](std::string_view t) { return t.find_first_of("\r\n") != std::string_view::npos; };
  if (hasLineEnd(section) || section.find(']') != std::string_view::npos) return false;
  if (hasLineEnd(key) || key.find('=') != std::string_view::npos) return false;
  if (!key.empty() && (key.front() == '[' || key.front() == ';')) return false;
  return !hasLineEnd(value);
}

bool sameLines(const Document& a, const Document& b) {
  if (a.bom != b.bom || a.lines.size() != b.lines.size()) return false;
  for (std::size_t i = 0; i < a.lines.size(); ++i)
    if (a.lines[i].text != b.lines[i].text) return false;
  return true;
}

// --- the cache --------------------------------------------------------------

struct Signature {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  time_t mtimeSec = 0;
  long mtimeNsec = 0;
  time_t ctimeSec = 0;
  long ctimeNsec = 0;
  bool operator==(const Signature&) const = default;
};

Signature signatureOf(const struct stat& st) {
  return {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec,
          st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
}

struct Fd {
  int fd = -1;
  Fd() = default;
  explicit Fd(int f) : fd(f) {}
  Fd(Fd&& o) noexcept : fd(std::exchange(o.fd, -1)) {}
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) {
      reset();
      fd = std::exchange(o.fd, -1);
    }
    return *this;
  }
  ~Fd() { reset(); }
  void reset() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

struct CachedFile {
  bool exists = false;
  Signature sig;
  Fd pin;  // the parsed file, held open (see the top of this file)
  Document doc;
};

struct Cache {
  std::mutex mutex;
  std::unordered_map<std::string, CachedFile> files;
};

// Never destroyed, so calls from other static destructors stay safe.
Cache& cache() {
  static Cache* c = new Cache;
  return *c;
}

enum class State { Absent, Loaded, Error };

bool readAll(int fd, std::string& out) {
  char chunk[8192];
  for (;;) {
    ssize_t r = ::read(fd, chunk, sizeof chunk);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (r == 0) return true;
    out.append(chunk, static_cast<std::size_t>(r));
  }
}

// Brings the cache entry for `path` in line with the disk. On Loaded or
// Absent, `out` points at the entry; an Error leaves no entry behind.
State refresh(Cache& c, const std::string& path, CachedFile*& out) {
  out = nullptr;
  auto forget = [&] {
    c.files.erase(path);
    return State::Error;
  };
  auto absent = [&] {
    CachedFile& f = c.files[path];
    f = CachedFile{};
    out = &f;
    return State::Absent;
  };
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return (errno == ENOENT || errno == ENOTDIR) ? absent() : forget();
  if (!S_ISREG(st.st_mode)) return forget();
  if (auto it = c.files.find(path);
      it != c.files.end() && it->second.exists && it->second.sig == signatureOf(st)) {
    out = &it->second;
    return State::Loaded;
  }
  int raw;
  do {
    raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (raw < 0 && errno == EINTR);
  if (raw < 0) return errno == ENOENT ? absent() : forget();
  Fd fd(raw);
  // The signature is taken before reading: a change made while we read makes
  // the next call parse again rather than trust a mixed picture.
  if (::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode)) return forget();
  std::string bytes;
  if (!readAll(fd.fd, bytes)) return forget();
  CachedFile fresh;
  fresh.exists = true;
  fresh.sig = signatureOf(st);
  fresh.pin = std::move(fd);
  fresh.doc = parse(bytes);
  CachedFile& f = c.files[path];
  f = std::move(fresh);
  out = &f;
  return State::Loaded;
}

const Document* currentDocument(Cache& c, const std::string& path) {
  CachedFile* f = nullptr;
  return refresh(c, path, f) == State::Loaded ? &f->doc : nullptr;
}

bool validFileName(const char* fileName) { return fileName && *fileName; }

// Where a rewrite goes: through a symbolic link to the file it names, so that
// a linked settings file stays linked.
std::string writeTarget(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      std::string target = real;
      std::free(real);
      return target;
    }
  }
  return path;
}

// Lookup of a single value; nullptr when the section or key is missing.
const std::string* findValue(const Document& doc, const char* section, const char* key) {
  std::size_t header = findSection(doc, trim(section));
  if (header == npos) return nullptr;
  std::size_t at = findKey(doc, header, trim(key));
  return at == npos ? nullptr : &doc.lines[at].value;
}

}  // namespace

int readProfileString(const char* section, const char* key, const char* defaultValue,
                      char* buffer, int size, const char* fileName) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = '\0';
  const std::size_t room = static_cast<std::size_t>(size);
  try {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    const Document* doc = validFileName(fileName) ? currentDocument(c, settingsFilePath(fileName)) : nullptr;

    if (!section || !key) {
      if (room >= 2) buffer[1] = '\0';
      if (!doc) return 0;
      std::string list;
      for (std::string_view name : listNames(*doc, section)) {
        list.append(name);
        list.push_back('\0');
      }
      if (list.size() + 1 <= room) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return static_cast<int>(list.size());
      }
      if (room < 2) return 0;
      std::memcpy(buffer, list.data(), room - 2);
      buffer[room - 2] = '\0';
      buffer[room - 1] = '\0';
      return static_cast<int>(room - 2);
    }

    const std::string* found = doc ? findValue(*doc, section, key) : nullptr;
    std::string_view value = found ? std::string_view(*found)
                                   : std::string_view(defaultValue ? defaultValue : "");
    std::size_t n = value.size() < room - 1 ? value.size() : room - 1;
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
  } catch (...) {
    buffer[0] = '\0';
    if (room >= 2) buffer[1] = '\0';
    return 0;
  }
}

std::string readProfileString(const char* section, const char* key, const char* defaultValue,
                              const char* fileName) {
  try {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    const Document* doc = validFileName(fileName) ? currentDocument(c, settingsFilePath(fileName)) : nullptr;
    if (!section || !key) {
      std::string list;
      if (doc) {
        for (std::string_view name : listNames(*doc, section)) {
          list.append(name);
          list.push_back('\0');
        }
      }
      return list;
    }
    if (const std::string* found = doc ? findValue(*doc, section, key) : nullptr) return *found;
    return defaultValue ? defaultValue : "";
  } catch (...) {
    return {};
  }
}

std::int16_t readProfileInt(const char* section, const char* key, int defaultValue,
                            const char* fileName) {
  if (!section || !key) return toInt16(defaultValue);
  try {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    const Document* doc = validFileName(fileName) ? currentDocument(c, settingsFilePath(fileName)) : nullptr;
    const std::string* found = doc ? findValue(*doc, section, key) : nullptr;
    return found ? leadingInt16(*found) : toInt16(defaultValue);
  } catch (...) {
    return toInt16(defaultValue);
  }
}

bool writeProfileString(const char* section, const char* key, const char* value,
                        const char* fileName) {
  ProfileBatch batch(fileName);
  batch.writeString(section, key, value);
  return batch.commit();
}

bool writeProfileInt(const char* section, const char* key, long value, const char* fileName) {
  ProfileBatch batch(fileName);
  batch.writeInt(section, key, value);
  return batch.commit();
}

ProfileBatch::ProfileBatch(const char* fileName)
    : fileName_(fileName ? fileName : ""), valid_(validFileName(fileName)) {}

void ProfileBatch::writeString(const char* section, const char* key, const char* value) {
  if (!valid_) return;
  if (!section || (key && value && !writable(trim(section), trim(key), value))) {
    valid_ = false;
    return;
  }
  try {
    Edit edit;
    edit.section = trim(section);
    edit.hasKey = key != nullptr;
    if (key) edit.key = trim(key);
    edit.hasValue = key && value;
    if (edit.hasValue) edit.value = value;
    edits_.push_back(std::move(edit));
  } catch (...) {
    valid_ = false;
  }
}

void ProfileBatch::writeInt(const char* section, const char* key, long value) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text - 1, value);
  if (ec != std::errc()) {
    valid_ = false;
    return;
  }
  *end = '\0';
  writeString(section, key, text);
}

bool ProfileBatch::commit() {
  std::vector<Edit> edits = std::move(edits_);
  edits_.clear();
  const bool valid = std::exchange(valid_, true);
  if (!valid) return false;
  try {
    const std::string path = settingsFilePath(fileName_.c_str());
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    CachedFile* cached = nullptr;
    if (refresh(c, path, cached) == State::Error) return false;

    Document doc = cached->doc;  // edited as a copy; the cache changes only on success
    bool changed = false;
    for (const Edit& e : edits) {
      changed |= !e.hasKey     ? eraseSection(doc, e.section)
                 : !e.hasValue ? eraseKey(doc, e.section, e.key)
                               : setValue(doc, e.section, e.key, e.value);
    }
    // A file that already says so is left untouched, also when the edits
    // took lines out and put the same lines back.
    if (!changed || sameLines(doc, cached->doc)) return true;

    if (fileName_.find('/') == std::string::npos) ensureSettingsDirectory();
    const std::string target = writeTarget(path);
    // The atomic rename would replace a read-only file regardless of its mode.
    if (isReadOnlyFile(target)) return false;
    const std::string bytes = serialize(doc);
    AtomicFileWriter writer;
    if (!writer.open(target) || !writer.write(bytes.data(), bytes.size()) || !writer.commit())
      return false;

    // Take the cache from the disk, which also records the new file's identity.
    try {
      c.files.erase(path);
      refresh(c, path, cached);
    } catch (...) {
      c.files.erase(path);
    }
    return true;
  } catch (...) {
    return false;
  }
}

void flushProfileCache() {
  try {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.files.clear();
  } catch (...) {
  }
}

}  // namespace plat
