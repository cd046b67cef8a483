// kvtable: builds a table file for the Data folder from CSV or TSV text.
//   kvtable <input.csv|input.tsv> <output.DB>
// The output's SQL table is named after the output file; see platform/db/table_import.h.
#include <cstdio>

#include "platform/db/database_error.h"
#include "platform/db/table_import.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kvtable <input.csv|input.tsv> <output.DB>\n");
        return 2;
    }
    try {
        db::CreateTableFromFile(argv[1], argv[2]);
    } catch (const db::EDatabaseError& error) {
        std::fprintf(stderr, "kvtable: %s\n", error.what());
        return 1;
    }
    return 0;
}
