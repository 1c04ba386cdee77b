// The page shown and its store, and the pages whose store failed: kept in memory so that no
// colouring is lost, shown again when their page comes back, and stored again at every later
// store until their file takes them.
#pragma once

#include <windows.h>

const int PAGE_COUNT = 6;  // the pages of the ring

// The page shown, of the six.
extern int nCurrentPage;

// Stores the image into the file of nCurrentPage, but only while the image holds that page whole:
// after a failed read it holds the page before, which belongs to another file.
int StoreCurrentPage();

// Stores the page image into the file of nCurrentPage (while the image holds that page whole)
// and every page still kept. A page with colouring that cannot be stored is kept; with bTell the
// first failure of each cause is told in a box. TRUE when no page is left unstored.
BOOL StorePages(BOOL bTell);
// Stores as StorePages does before the run ends. While a page is still unstored, a box tells why
// and that its colouring goes with the run, and offers to try again or to end without it. TRUE
// when no page is left unstored; FALSE when the user ends without them, or when the session
// ended (and the window with it) while the box was up.
BOOL StorePagesBeforeEnd();
// The image has changed since its page was read or stored: a failed store would lose it.
void NotePageChanged();
// Puts the kept copy of page nPage into the image; FALSE when none is kept.
BOOL LoadKeptPage(int nPage);
// TRUE while no page is kept.
BOOL AllPagesStored();
// TRUE while the image has colouring not yet stored, or a page is kept.
BOOL ColouringUnstored();
