#pragma once

#include <QString>

class QAbstractItemModel;
class ListFacets;

enum class ExportFormat { Csv, Json };

// JSON for a path ending in ".json" (in any case), CSV otherwise.
ExportFormat ExportFormatOf(const QString& path);

// Writes the rows `shown` shows (the list `facets` describes, or a filtered
// view of it), top first, to the file at `path`, atomically: CSV (UTF-8, a
// header row, CR LF) or the JSON the command line prints, by the path's
// extension. False, with the reason in `why`, when it could not be written;
// the old file is then whole.
bool ExportList(const QAbstractItemModel& shown, const ListFacets& facets, const QString& path, QString& why);
