// String collation for Windows-1252 texts.
//
// Lists and the catalog sort compare texts in dictionary order, not byte order,
// and the order must be the same on every machine: it comes from our own table,
// never from the system locale. Blanks and punctuation come first, then digits,
// then letters alphabetically; an accented letter sorts beside its base letter
// (e, é, f), æ and œ are letters of their own after a and o, and þ follows z.
//
// Comparison is by levels: the letters decide first, then the accents, then
// (in the case-sensitive compare only) the case, a lower-case letter just before
// its upper-case one. So "abc" < "Abc" < "abd", and "éa" < "ez".
//
// Texts are NUL-terminated; a null pointer compares as the empty text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// Case-sensitive: <0, 0 (only for identical texts) or >0.
int compareCollated(const char* a, const char* b);

// Ignores case (accents still count): 0 for texts that differ only in case.
int compareCollatedNoCase(const char* a, const char* b);

// Appends to key the sort key of text for compareCollatedNoCase: two keys
// compared byte by byte as unsigned values (memcmp, a key that is the start of
// the other first) are in the order of their texts and equal exactly when the
// texts compare equal. So a long list is sorted with one key per text and
// plain byte compares. The text ends at its first NUL, as in the compare.
void appendCollationKeyNoCase(std::string_view text, std::string& key);
// The same key written to out, which holds 2 * text.size() + 1 bytes; returns
// its length. For callers that keep only a part of each key.
std::size_t collationKeyNoCase(std::string_view text, char* out);

// The same for compareCollated, case counting: a key of 3 * text.size() + 1
// bytes (every text of one set of letters has a key of the same length).
void appendCollationKey(std::string_view text, std::string& key);
std::size_t collationKey(std::string_view text, char* out);

// Case mapping of the Windows-1252 letters (ASCII, À to Þ, Š, Œ, Ž, Ÿ); every
// other byte maps to itself (ß, ª, º and µ have no upper-case form here).
char upperCase1252(char c);
char lowerCase1252(char c);

}  // namespace plat
