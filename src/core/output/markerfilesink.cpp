#include "markerfilesink.h"

#include "fileclaims.h"
#include "markerfiles.h"
#include "outputnames.h"
#include "writefailure.h"

#include <QFileInfo>

MarkerFileSink::MarkerFileSink(FileClaims &claims, Kind kind, const QString &stamp)
    : claims(claims), kind(kind), stamp(stamp)
{
}

void MarkerFileSink::add(OutputMarker &marker)
{
    const bool png = kind == Kind::Png;
    const char *pattern = png ? OutputNames::pngPattern : OutputNames::svgPattern;
    const QString stem = OutputNames::stem(marker.name, stamp);
    const QByteArray data = png ? marker.png : MarkerFiles::svgDocument(marker.png);
    QString path;
    QString error;
    if (data.isEmpty()) {
        notWritten(OutputNames::fill(pattern, claims.directory(), stem),
                   WriteFailure::text(WriteFailure::EncodeFailed));
        return;
    }
    if (!claims.write(data, pattern, stem, &path, &error)) {
        notWritten(path, error);
        return;
    }
    written(path);
    (png ? marker.placement.pngFile : marker.placement.svgFile) = QFileInfo(path).fileName();
}
