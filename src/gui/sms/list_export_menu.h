#pragma once

class ListFacets;
class QTableView;
class Session;

// Gives `list` a context menu with "Export…": the operator names a CSV or a
// JSON file in a save dialog (opening in the session's working directory),
// and the rows the list shows are written there; when they cannot be, the
// operator is told why. `facets` describes the list's rows and outlives it.
void AddExportMenu(QTableView& list, const ListFacets& facets, Session& session);
