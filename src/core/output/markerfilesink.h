#ifndef MARKERFILESINK_H
#define MARKERFILESINK_H

#include "markersink.h"

class FileClaims;

// One PNG or SVG file per marker, "<name>-<stamp>.png" / ".svg" in the
// claims' directory: the PNG file is the marker's stored PNG bytes, the SVG
// embeds them. The file's name goes into the marker's placement.
class MarkerFileSink : public MarkerSink
{
public:
    enum class Kind { Png, Svg };

    MarkerFileSink(FileClaims &claims, Kind kind, const QString &stamp);

    void add(OutputMarker &marker) override;

private:
    FileClaims &claims;
    const Kind kind;
    const QString stamp;
};

#endif // MARKERFILESINK_H
