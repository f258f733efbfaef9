// The tournament file read in pieces, as the desk reads it, against the whole read: the same status, the
// same bytes or text, and the same rows split from them. The first byte chooses the size of a piece and
// whether a UTF-8 file is read as such; the rest is the file.
#include "FuzzSupport.h"

#include "base/Text.h"
#include "base/TextFile.h"
#include "sportsmen/SSGrids.h"

namespace {
struct PiecesGrid : TKelGrid {
    using TKelGrid::AppendDistinctLinesOf;
    using TKelGrid::Feed;
};

QList<QStringList> RowsOf(const TKelGrid& g) {
    QList<QStringList> rows;
    for (int r = 0; r < g.RowCount(); ++r)
        rows.append(g.RowValues(r));
    return rows;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzApp();
    if (size < 1 || size > (1 << 20)) return 0;
    const qsizetype pieceSize = 1 + data[0] % 64;
    YesPrompts yes;
    UnansweredPrompts no;
    Text::TFileState wholeFiles, pieceFiles;
    wholeFiles.Prompts = pieceFiles.Prompts = data[0] & 0x80 ? static_cast<IPrompts*>(&yes) : &no;
    const QString path = FuzzWrite(QStringLiteral("p.trn"), FuzzBytes(data + 1, size - 1));

    QByteArray cp1251;
    QString text;
    const Text::ReadStatus whole = Text::ReadCp1251OrUtf8(wholeFiles, path, cp1251, text);

    QByteArray joined;
    QString piecesText;
    bool asWhole = false;
    const Text::ReadStatus pieces = Text::ReadCp1251OrUtf8InPieces(
        pieceFiles, path, [&](QByteArrayView piece, qint64) { joined += piece; }, piecesText, asWhole,
        pieceSize);
    FUZZ_CHECK(whole == pieces,
               QString::number(int(whole)) + QStringLiteral(" / ") + QString::number(int(pieces)));
    FUZZ_CHECK(wholeFiles.ControlsTold == pieceFiles.ControlsTold);
    if (whole != Text::ReadStatus::Ok) return 0;
    if (asWhole)
        FUZZ_CHECK(piecesText == (cp1251.isEmpty() ? text : Text::FromCp1251(cp1251)));
    else
        FUZZ_CHECK(text.isEmpty() && joined == cp1251, QString::fromLatin1(joined.toHex()));

    // The rows split from the pieces are the rows split from the whole.
    if (asWhole) return 0;
    TKelGrid fromWhole;
    fromWhole.AppendDistinctCp1251Lines(cp1251);
    PiecesGrid fromPieces;
    Text::TFileState files;
    files.Prompts = &no;
    QString ignored;
    bool w = false;
    fromPieces.AppendDistinctLinesOf<char>([&](const PiecesGrid::Feed<char>& feed) {
        return Text::ReadCp1251OrUtf8InPieces(
                   files, path,
                   [&](QByteArrayView piece, qint64 fileSize) {
                       feed(piece.data(), piece.size(), qsizetype(fileSize));
                   },
                   ignored, w, pieceSize) == Text::ReadStatus::Ok;
    });
    FUZZ_CHECK(RowsOf(fromPieces) == RowsOf(fromWhole));
    return 0;
}
