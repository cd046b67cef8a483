// The page mask of PRINT_RYXTEXTPAGES: one character per page, page 0 first; a blank leaves the page
// out, and a mask ending in '>' selects every page beyond its end.
#pragma once

// Whether the mask selects the page; an empty mask (or none) selects every page.
bool PageMaskSelects(const char* mask, int page);
// No page after `page` and before `pageCount` is selected.
bool PageMaskHasNoMore(const char* mask, int page, int pageCount);
// None, or only blanks: such a mask is not used, and every page prints.
bool PageMaskIsBlank(const char* mask);
