// SPDX-License-Identifier: Apache-2.0
#include "core/output/pdfxhead.h"

#include "core/output/pdfparts.h"
#include "core/output/pdfwriter.h"

#include <QUuid>

#include <lcms2.h>

#include <memory>

namespace PdfXHead {

namespace {

// Builds the parts a PDF/X-4 document needs before its pages and writes them through a PdfWriter.
// begin() ties them together: it reserves numbers for the metadata and the profile, sets the file
// identifier, and has the writer put out a catalogue that refers to both before they are written.
// Title, dates, keywords and ids all derive from one Document, so the information dictionary, the
// XMP packet and the trailer agree. A field changed in info() has to be changed in metadata() as
// well.
const char producer[] = "qira-dmcode";

QByteArray makeGreyProfile()
{
    cmsToneCurve *gamma = cmsBuildGamma(nullptr, 2.2);
    if (!gamma)
        return QByteArray();
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
    // The profile holds its own copy of the curve, so this one can go at once, whether or not the
    // profile was made.
    cmsFreeToneCurve(gamma);
    if (!profile)
        return QByteArray();
    // A printer's profile: a PDF/X output intent takes no other class.
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetProfileVersion(profile, 2.1);
    // Writing a tag copies the text into the profile, so the MLU is freed on success and failure
    // alike.
    const auto text = [profile](cmsTagSignature tag, const char *value) {
        cmsMLU *mlu = cmsMLUalloc(nullptr, 1);
        if (!mlu)
            return false;
        const bool ok = cmsMLUsetASCII(mlu, "en", "US", value) && cmsWriteTag(profile, tag, mlu);
        cmsMLUfree(mlu);
        return ok;
    };
    // Stays empty if a tag or the saving fails; the profile is closed below in either case.
    QByteArray bytes;
    cmsUInt32Number size = 0;
    if (text(cmsSigProfileDescriptionTag, "qira-dmcode grey output (black and white marks)")
        && text(cmsSigCopyrightTag, "No copyright, use freely")
        && cmsSaveProfileToMem(profile, nullptr, &size) && size > 128) {
        bytes.resize(int(size));
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
            bytes.clear();
    }
    cmsCloseProfile(profile);
    // The header's creation time is the moment LittleCMS made it; a fixed
    // one keeps every document we write byte for byte the same.
    if (bytes.size() > 36) {
        // The ICC header holds its date in bytes 24 to 35 as six big-endian 16-bit numbers from
        // year to second. 2027 is 0x07EB, so byte 24 becomes 07 and byte 25 EB.
        const unsigned short stamp[6] = {2027, 1, 1, 0, 0, 0};
        for (int i = 0; i < 6; ++i) {
            bytes[24 + 2 * i] = char(stamp[i] >> 8);
            bytes[25 + 2 * i] = char(stamp[i] & 0xff);
        }
    }
    return bytes;
}

// "2021-03-05T14:32:11+08:00", the date as XMP writes it.
QByteArray xmpDate(const QDateTime &when)
{
    // In minutes, with the sign written apart from the digits: -12600 seconds make -210 minutes,
    // which come out as "-03:30".
    const int offset = when.offsetFromUtc() / 60;
    return (when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
            + QStringLiteral("%1%2:%3")
                  .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                  .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                  .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0')))
        .toLatin1();
}

// What the ids depend on. The date counts to the second, so documents alike in title, keywords and
// second get the same ids; adding or reordering a field changes the ids of every document.
QByteArray digestOf(const Document &doc)
{
    return doc.title.toUtf8() + '\n' + PdfParts::pdfDate(doc.created) + '\n' + doc.keywords.toUtf8();
}

// Name-based ids (RFC 4122 version 3): the same document, the same ids.
QUuid documentUuid(const Document &doc)
{
    static const QUuid space(QStringLiteral("{5b0c7f36-8f2e-4d0a-9a53-2f6de1c0a4b7}"));
    return QUuid::createUuidV3(space, digestOf(doc));
}

QUuid instanceUuid(const Document &doc)
{
    // A different namespace from documentUuid(), so the same digest yields a different id.
    static const QUuid space(QStringLiteral("{a3e94d52-1b6f-4c8e-8d27-6c51f0b9e2d4}"));
    return QUuid::createUuidV3(space, digestOf(doc));
}

QByteArray uuidText(const QUuid &id)
{
    return "uuid:" + id.toByteArray(QUuid::WithoutBraces);
}

// Escapes ampersands, angle brackets and double quotes, so a title containing them stays text
// inside its element.
QByteArray xml(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

} // namespace

const QByteArray &greyOutputProfile()
{
    // Made at the first call and kept for the life of the program; an empty result is kept too and
    // not tried again.
    static const QByteArray profile = makeGreyProfile();
    return profile;
}

QByteArray fileId(const Document &doc)
{
    // The raw bytes of the UUID that metadata() prints as DocumentID, so the trailer and the
    // packet name the same document.
    return documentUuid(doc).toRfc4122();
}

QByteArray info(const Document &doc)
{
    const QByteArray date = '(' + PdfParts::pdfDate(doc.created) + ')';
    // Title and keywords go through textString() because they may hold characters beyond ASCII;
    // the date is plain ASCII and is written as a literal.
    return "<< /Title " + PdfParts::textString(doc.title) + " /Producer " + PdfParts::textString(QString::fromLatin1(producer))
        + " /Creator " + PdfParts::textString(QString::fromLatin1(producer)) + " /CreationDate " + date
        + " /ModDate " + date + " /Trapped /False /GTS_PDFXVersion (" + version + ')'
        + (doc.keywords.isEmpty() ? QByteArray() : " /Keywords " + PdfParts::textString(doc.keywords))
        + " >>";
}

QByteArray metadata(const Document &doc)
{
    // One value serves all three dates and comes from the same field as the dates in info().
    const QByteArray date = xmpDate(doc.created);
    QByteArray x =
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "<rdf:Description rdf:about=\"\"\n"
        "  xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
        "  xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
        "  xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\"\n"
        "  xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"\n"
        "  xmlns:pdfxid=\"http://www.npes.org/pdfx/ns/id/\">\n"
        "<dc:format>application/pdf</dc:format>\n"
        "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + xml(doc.title) + "</rdf:li></rdf:Alt></dc:title>\n"
        "<xmp:CreateDate>" + date + "</xmp:CreateDate>\n"
        "<xmp:ModifyDate>" + date + "</xmp:ModifyDate>\n"
        "<xmp:MetadataDate>" + date + "</xmp:MetadataDate>\n"
        "<xmp:CreatorTool>" + producer + "</xmp:CreatorTool>\n"
        "<xmpMM:DocumentID>" + uuidText(documentUuid(doc)) + "</xmpMM:DocumentID>\n"
        "<xmpMM:InstanceID>" + uuidText(instanceUuid(doc)) + "</xmpMM:InstanceID>\n"
        "<xmpMM:VersionID>1</xmpMM:VersionID>\n"
        "<xmpMM:RenditionClass>default</xmpMM:RenditionClass>\n"
        "<pdf:Producer>" + producer + "</pdf:Producer>\n"
        "<pdf:Trapped>False</pdf:Trapped>\n";
    if (!doc.keywords.isEmpty())
        x += "<pdf:Keywords>" + xml(doc.keywords) + "</pdf:Keywords>\n";
    // The first literal is wrapped in a QByteArray because `version` is a plain char array, and
    // two of those cannot be joined with +.
    x += QByteArray("<pdfxid:GTS_PDFXVersion>") + version + "</pdfxid:GTS_PDFXVersion>\n"
        "</rdf:Description>\n"
        "</rdf:RDF>\n"
        "</x:xmpmeta>\n";
    // Room for an editor to add to the packet in place.
    x += QByteArray(20, ' ').append('\n').repeated(20);
    // The "w" marks the packet as one that may be edited in place, which is what the padding
    // before it is for.
    return x + "<?xpacket end=\"w\"?>";
}

bool begin(PdfWriter &pdf, const Document &doc, QString *error)
{
    // Both numbers are needed before begin(), since the catalogue written there refers to them. In
    // a writer with nothing else reserved they are 4 and 5.
    const int meta = pdf.reserve();
    const int profile = pdf.reserve();
    pdf.setFileId(fileId(doc));
    const QByteArray intent = "/OutputIntents [ << /Type /OutputIntent /S /GTS_PDFX "
                              "/OutputConditionIdentifier (Custom) "
                              "/OutputCondition (Black and white, grey only) "
                              "/Info (qira-dmcode markers: pure black and white, print at 100 %) "
                              "/DestOutputProfile "
        + QByteArray::number(profile) + " 0 R >> ]";
    // The order matters: the writer takes no stream until its begin() has opened it. The chain
    // stops at the first failure, leaving that reason in `error`. /N 1 matches the profile's
    // single grey channel.
    return pdf.begin(info(doc), error, "/Metadata " + QByteArray::number(meta) + " 0 R " + intent)
        // Uncompressed, so that tools which read no PDF still find it.
        && pdf.stream(meta, "/Type /Metadata /Subtype /XML", metadata(doc), error)
        && pdf.stream(profile, "/N 1 /Filter /FlateDecode", PdfParts::deflate(greyOutputProfile()), error);
}

} // namespace PdfXHead
