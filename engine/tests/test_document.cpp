/*
 * Builds documents for tests. NewTestDoc creates a document reset to width 500, MakePar fills an
 * initialised paragraph record with a copy of the text, and AddPar appends such a record with its
 * objects before freeing its own local record. ParText and DocText read the text back, each
 * paragraph followed by "|".
 */
#include "engine/tests/test_document.h"

#include <cstdlib>
#include <cstring>

#include "engine/paragraph.h"

DocPtr NewTestDoc() {
    DocPtr document(DocCreate());
    DocReset(document.get(), 500, 0);
    return document;
}

ParRecord MakePar(RYXTEXT* document, const char* text) {
    ParRecord par;
    ParInit(document, &par);
    const auto length = static_cast<std::int32_t>(std::strlen(text));
    // The buffer keeps four bytes beyond the text, and the copy includes the terminating null.
    par.text = static_cast<char*>(std::realloc(par.text, static_cast<std::size_t>(length) + 4));
    std::memcpy(par.text, text, static_cast<std::size_t>(length) + 1);
    par.length = length;
    par.capacity = length + 4;
    return par;
}

void AddPar(RYXTEXT* document, const char* text, std::initializer_list<ExtObject*> objects) {
    ParRecord par = MakePar(document, text);
    for (ExtObject* object : objects)
        *static_cast<ExtObject**>(DAEnsure(&par.objects, par.objects.count)) = object;
    DocInsertPar(document, -1, &par);
    ParFree(&par);
}

std::string ParText(const ParRecord* par) {
    return std::string(par->text, static_cast<std::size_t>(par->length));
}

std::string DocText(const RYXTEXT* document) {
    std::string all;
    for (std::int32_t i = 0; i < document->parCount; ++i) all += ParText(DocPar(document, i)) + "|";
    return all;
}
