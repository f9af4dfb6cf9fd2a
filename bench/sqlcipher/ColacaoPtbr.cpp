// A loadable extension for the sqlcipher shell (".load"): the program's
// text columns are declared COLLATE PTBR, and the shell refuses to create
// them without a collation of that name. bench_compacta times the shell's
// sqlcipher_export with it. No index of the program sorts text, so the
// export never calls the comparison; a byte order stands in for it.

#include <sqlite3ext.h>

#include <algorithm>
#include <cstring>

SQLITE_EXTENSION_INIT1

namespace {

int compare(void*, int n1, const void* a, int n2, const void* b)
{
    const int c = std::memcmp(a, b, size_t(std::min(n1, n2)));
    return c != 0 ? c : n1 - n2;
}

} // namespace

extern "C" int sqlite3_extension_init(sqlite3* db, char**, const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    return sqlite3_create_collation(db, "PTBR", SQLITE_UTF8, nullptr, compare);
}
