#ifndef MARKERPDF_H
#define MARKERPDF_H

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

class QThreadPool;
struct WorkProgress;

// The PDF of a code image set, one 60 mm page per marker. Qt's PDF engine
// spends several milliseconds on every page image, so a large set is drawn in
// ordered chunks, each by its own printer on a worker thread, and the chunks
// are joined into the one document without touching their pages.
namespace MarkerPdf {

// Page i's image; called from the worker that draws the page.
using PageSource = std::function<QImage(int)>;

// Pages first .. first + count - 1 drawn by one printer into `path`: screen
// resolution, PDF format, 60 x 60 mm, full page, each image scaled over the
// whole page. Stops with false when `progress` is cancelled (counted per page).
bool writePages(const PageSource &source, int first, int count, const QString &path,
                QString *error = nullptr, WorkProgress *progress = nullptr);

// The pages of `parts`, in order, into one new document at `path`; page
// content and images are copied as they are. Checks the page count.
bool mergeDocuments(const QStringList &parts, const QString &path, int expectedPages,
                    QString *error = nullptr);

// How many pages one chunk gets for `pages` pages on `threads` threads.
int chunkPages(int pages, int threads);

// All `count` pages into `path`: chunks on `pool` (the global pool when
// null), then joined. The chunk files live in a hidden directory beside
// `path` and are removed afterwards, whatever happened.
bool writeDocument(const PageSource &source, int count, const QString &path,
                   QString *error = nullptr, WorkProgress *progress = nullptr,
                   QThreadPool *pool = nullptr);

} // namespace MarkerPdf

#endif // MARKERPDF_H
