// Documents for tests: a fresh document record and paragraphs given as text, "\n" marking the place
// of each embedded object passed along.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/doc_setup.h"
#include "engine/document.h"
#include "engine/paragraph.h"

struct ExtObject;

struct DocDeleter {
    void operator()(RYXTEXT* document) const { DocDelete(document); }
};
using DocPtr = std::unique_ptr<RYXTEXT, DocDeleter>;

// A document without paragraphs, 500 pixels wide.
DocPtr NewTestDoc();
// A paragraph record of the caller's own, holding the text.
ParRecord MakePar(RYXTEXT* document, const char* text);
// Appends a paragraph; the document takes the objects over.
void AddPar(RYXTEXT* document, const char* text, std::initializer_list<ExtObject*> objects = {});
// The text of a paragraph record.
std::string ParText(const ParRecord* par);
// Every paragraph's text, each followed by "|".
std::string DocText(const RYXTEXT* document);
