// SPDX-License-Identifier: Apache-2.0
#include "core/i18n/translationfile.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace {

// The layout QTranslator reads (qtranslator.cpp of Qt 5).
const uchar qmMagic[16] = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                           0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};

enum SectionTag : uchar {
    Contexts = 0x2f,
    Hashes = 0x42,
    Messages = 0x69,
    NumerusRules = 0x88,
    Dependencies = 0x96,
    Language = 0xa7,
};

enum MessageTag : uchar {
    TagEnd = 1,
    TagTranslation = 3,
    TagObsolete1 = 5,
    TagSourceText = 6,
    TagContext = 7,
    TagComment = 8,
};

enum RuleByte : uchar {
    OpMask = 0x07,
    OpEq = 0x01,
    OpBetween = 0x04,
    OpUnused = 0x80,
    RuleAnd = 0xfd,
    RuleOr = 0xfe,
    RuleNew = 0xff,
};

struct Span
{
    const uchar *data = nullptr;
    quint32 size = 0;
    bool present = false;
};

quint32 read32(const uchar *p) { return qFromBigEndian<quint32>(p); }
quint16 read16(const uchar *p) { return qFromBigEndian<quint16>(p); }

// One record starting at `offset`: tags and length-prefixed fields up to its
// end tag, all inside the section. `*next` is where the following record starts.
bool checkMessage(const Span &messages, quint32 offset, quint32 *next)
{
    quint32 at = offset;
    for (;;) {
        if (at >= messages.size)
            return false;
        const uchar tag = messages.data[at++];
        switch (tag) {
        case TagEnd:
            *next = at;
            return true;
        case TagObsolete1:
            if (messages.size - at < 4)
                return false;
            at += 4;
            break;
        case TagTranslation:
        case TagSourceText:
        case TagContext:
        case TagComment: {
            if (messages.size - at < 4)
                return false;
            const quint32 len = read32(messages.data + at);
            at += 4;
            if (len > messages.size - at)
                return false;
            // The translation is UTF-16 and its length an int to the translator.
            if (tag == TagTranslation && (len % 2 != 0 || len > 0x7fffffffu))
                return false;
            at += len;
            break;
        }
        default:
            return false;
        }
    }
}

bool checkMessages(const Span &messages, const Span &hashes)
{
    if (!messages.present || !hashes.present || hashes.size % 8 != 0)
        return false;
    // The section is a run of records; a hash entry must name the start of one.
    QByteArray starts(int(messages.size), '\0');
    quint32 at = 0;
    while (at < messages.size) {
        starts[int(at)] = 1;
        if (!checkMessage(messages, at, &at))
            return false;
    }
    quint32 previous = 0;
    for (quint32 entry = 0; entry < hashes.size; entry += 8) {
        const quint32 hash = read32(hashes.data + entry);
        const quint32 offset = read32(hashes.data + entry + 4);
        // The translator finds entries by binary search.
        if (entry > 0 && hash < previous)
            return false;
        previous = hash;
        if (offset >= messages.size || !starts.at(int(offset)))
            return false;
    }
    return true;
}

// A table of 16-bit offsets by context hash, then runs of length-prefixed
// context names, each run ended by a zero length.
bool checkContexts(const Span &contexts)
{
    if (!contexts.present)
        return true;
    if (contexts.size < 2)
        return false;
    const quint32 tableSize = read16(contexts.data);
    if (tableSize == 0 || 2 + 2 * tableSize > contexts.size)
        return false;
    for (quint32 slot = 0; slot < tableSize; ++slot) {
        const quint32 off = read16(contexts.data + 2 + 2 * slot);
        if (off == 0)
            continue;
        quint32 at = 2 + 2 * tableSize + 2 * off;
        for (;;) {
            if (at >= contexts.size)
                return false;
            const quint32 len = contexts.data[at++];
            if (len == 0)
                break;
            if (len > contexts.size - at)
                return false;
            at += len;
        }
    }
    return true;
}

// Plural rules: operations (an opcode and one operand, two for a range)
// joined by and, or and new-rule bytes; the translator walks them the same way.
bool checkNumerusRules(const Span &rules)
{
    if (!rules.present)
        return true;
    quint32 at = 0;
    for (;;) {
        if (rules.size - at < 2)
            return false;
        const uchar opcode = rules.data[at];
        const uchar op = opcode & OpMask;
        if ((opcode & OpUnused) || op < OpEq || op > OpBetween)
            return false;
        at += op == OpBetween ? 3 : 2;
        if (at > rules.size)
            return false;
        if (at == rules.size)
            return true;
        const uchar join = rules.data[at++];
        if (join != RuleAnd && join != RuleOr && join != RuleNew)
            return false;
    }
}

} // namespace

QByteArray TranslationFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxFileBytes)
        return QByteArray();
    // Read, not mapped: a file cut short or replaced later cannot reach the copy.
    const QByteArray data = file.read(maxFileBytes + 1);
    if (file.error() != QFileDevice::NoError || data.size() > maxFileBytes || !isSound(data))
        return QByteArray();
    return data;
}

bool TranslationFile::isSound(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const quint32 size = quint32(bytes.size());
    if (size < sizeof qmMagic || std::memcmp(data, qmMagic, sizeof qmMagic) != 0)
        return false;

    // The translator keeps the last section of each kind.
    Span contexts, hashes, messages, rules;
    quint32 at = sizeof qmMagic;
    while (at < size) {
        if (size - at < 5)
            return false;
        const uchar tag = data[at];
        const quint32 len = read32(data + at + 1);
        at += 5;
        // A zero tag or length would make the translator stop reading there.
        if (tag == 0 || len == 0 || len > size - at)
            return false;
        const Span span{data + at, len, true};
        switch (tag) {
        case Contexts: contexts = span; break;
        case Hashes: hashes = span; break;
        case Messages: messages = span; break;
        case NumerusRules: rules = span; break;
        case Language: break;
        // It would load further files, unchecked, from beside this one.
        case Dependencies: return false;
        default: return false;
        }
        at += len;
    }
    return checkMessages(messages, hashes) && checkContexts(contexts)
           && checkNumerusRules(rules);
}
