// Text from a photo against the real server: a picture drawn here is read back and translated,
// a blank one finds no text, and one table of hostile inputs to the language services (wrong
// types, huge bodies, text that is not UTF-8, broken Base64, garbage and a decompression bomb
// inside a picture) each gets a clean refusal.

#include "support/http_client.h"
#include "support/server_process.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Encodes the image in memory through a QBuffer, in the format named, so no temporary file is
// needed.
QByteArray encodedAs(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray pngOf(const QImage& image) {
    return encodedAs(image, "PNG");
}

// Black 48-pixel text on a white 1400 × 160 canvas, 30 pixels in from each side and centred
// vertically, for the server's text reader.
QImage pictureWithText(const QString& text) {
    QImage image(1400, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(48);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect().adjusted(30, 0, -30, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    return image;
}

// Bitwise CRC-32 with the reflected polynomial that PNG uses. "0u - (crc & 1u)" is all ones when
// the low bit is set and zero otherwise, so the polynomial is XORed in only on odd values, with no
// branch. The final inversion matches the 0xFFFFFFFF start.
quint32 crc32Of(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores lengths, sizes and CRCs with the most significant byte first.
QByteArray bigEndian(quint32 value) {
    return QByteArray(1, char(value >> 24)) + char(value >> 16) + char(value >> 8) + char(value);
}

// Length, type, data, and a CRC over type and data together: the layout a decoder checks in every
// chunk.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    return bigEndian(data.size()) + type + data + bigEndian(crc32Of(type + data));
}

// A PNG of a few hundred bytes whose header claims 60,000 × 60,000 pixels: decoded, it would
// take gigabytes.
QByteArray decompressionBomb() {
    // IHDR with width, height, bit depth 8, greyscale and no interlace. 60,000 × 60,000 one-byte
    // pixels is 3.6 billion bytes, while the IDAT holds only 100,000 zero bytes compressed.
    const QByteArray header = bigEndian(60000) + bigEndian(60000) + QByteArray("\x08\x00\x00\x00\x00", 5);
    const QByteArray zeros = qCompress(QByteArray(100000, '\0')).mid(4); // zlib stream without Qt's length
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", zeros) +
           pngChunk("IEND", {});
}

// Levenshtein distance kept in a single row. row[j] is the distance from a's first i characters to
// b's first j, and diagonal carries the previous row's value at j-1, so a substitution costs
// diagonal + 1. For example, "sai" against "sal" gives 1.
int editDistance(const QString& a, const QString& b) {
    QList<int> row(b.size() + 1);
    for (int j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Base64 is plain ASCII, so reading it as Latin-1 gives the same characters in the JSON string.
QByteArray visionBody(const QByteArray& image) {
    return QJsonDocument(QJsonObject{{"image", QString::fromLatin1(image.toBase64())}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

class ServerVisionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_data.isValid());
        QVERIFY(m_server.start(m_data.path()));
        m_http = std::make_unique<HttpClient>(m_server.baseUrl());
        // Only the hostile-input table sends this token; the other calls here go without one.
        m_token = m_http->createAccount();
    }

    void portugueseText_isReadAndTranslated_data() {
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("PNG") << QByteArray("PNG");
        // Uncompressed, the request is far over the 64 KiB of a JSON call, as a phone's photo is.
        QTest::newRow("BMP, about 1 MB") << QByteArray("BMP");
    }

    void portugueseText_isReadAndTranslated() {
        QFETCH(QByteArray, format);
        const QString written = QStringLiteral("O comboio para Lisboa sai às dez horas.");
        // No direction is sent, so "pt->en" below must come from detection on the text that was
        // read.
        const Reply reply =
            m_http->post("/api/vision", visionBody(encodedAs(pictureWithText(written), format.constData())));
        QCOMPARE(reply.status, 200);
        const QString read = reply.json.value("source").toString();
        // Up to 3 edits from the written sentence are allowed, so the reader may slip a few
        // characters; losing the accent in "às", for example, costs one.
        QVERIFY2(editDistance(read, written) <= 3, qPrintable(read));
        QCOMPARE(reply.json.value("direction").toString(), QStringLiteral("pt->en"));
        QVERIFY2(reply.json.value("translation").toString().contains("train", Qt::CaseInsensitive),
                 qPrintable(reply.json.value("translation").toString()));
    }

    // A picture that decodes but shows no text gets 422, apart from the 400 an undecodable picture
    // gets.
    void blankPicture_finds422() {
        QImage blank(800, 300, QImage::Format_RGB32);
        blank.fill(Qt::white);
        const Reply reply = m_http->post("/api/vision", visionBody(pngOf(blank)));
        QCOMPARE(reply.status, 422);
        QVERIFY(!reply.error().isEmpty());
    }

    void hostileInputs_getCleanRefusals_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        // 32 characters repeated 40 times gives 1,280 bytes with no image signature.
        const QByteArray garbage = QByteArray("not a picture at all, only words").repeated(40);
        QTest::newRow("vision: image a number") << "/api/vision" << QByteArray(R"({"image":42})") << 400;
        QTest::newRow("vision: no image") << "/api/vision" << QByteArray(R"({"direction":"pt->en"})") << 400;
        // '*' is outside the Base64 alphabet. The next row's 9 characters are not a whole number
        // of 4-character groups.
        QTest::newRow("vision: broken Base64")
            << "/api/vision" << QByteArray(R"({"image":"iVBOR*w0KGgo="})") << 400;
        QTest::newRow("vision: cut Base64") << "/api/vision" << QByteArray(R"({"image":"iVBORw0KG"})") << 400;
        QTest::newRow("vision: garbage bytes") << "/api/vision" << visionBody(garbage) << 400;
        QTest::newRow("vision: truncated PNG")
            << "/api/vision" << visionBody(pngOf(pictureWithText("Olá")).left(200)) << 400;
        QTest::newRow("vision: decompression bomb")
            << "/api/vision" << visionBody(decompressionBomb()) << 400;
        QTest::newRow("vision: bad direction")
            << "/api/vision" << QByteArray(R"({"image":"aGVsbG8=","direction":"xx->yy"})") << 400;
        // 11,000,000 bytes gets 413 for its size alone, while the 70 KiB translate body below gets
        // 400.
        QTest::newRow("vision: 11 MB") << "/api/vision" << QByteArray(11 * 1000 * 1000, 'a') << 413;
        QTest::newRow("translate: text an object")
            << "/api/translate" << QByteArray(R"({"text":{"a":1}})") << 400;
        QTest::newRow("translate: not UTF-8")
            << "/api/translate" << QByteArray("{\"text\":\"ol\xe1\"}") << 400;
        QTest::newRow("translate: 70 KiB") << "/api/translate" << QByteArray(70 * 1024, 'a') << 400;
        QTest::newRow("translate: a JSON array") << "/api/translate" << QByteArray(R"(["olá"])") << 400;
        // The bytes 0xFF and 0xFE never occur in UTF-8.
        QTest::newRow("read: not UTF-8") << "/api/read" << QByteArray("{\"text\":\"\xff\xfe\"}") << 400;
        QTest::newRow("read: text null") << "/api/read" << QByteArray(R"({"text":null})") << 400;
        QTest::newRow("coach: level a list")
            << "/api/coach"
            << QByteArray(R"({"course":"pt","scenario":"cafe","level":["normal"],"start":true})") << 400;
        QTest::newRow("coach: not JSON") << "/api/coach" << QByteArray("{course: pt") << 400;
    }
    void hostileInputs_getCleanRefusals() {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const Reply reply = m_http->post(path, body, m_token);
        QCOMPARE(reply.status, status);
        // If this fails, the first 200 bytes of the reply are shown.
        QVERIFY2(!reply.error().isEmpty(), reply.body.left(200).constData());
        // The server is still well after each.
        QCOMPARE(m_http->postJson("/api/translate", {{"text", "olá"}, {"direction", "pt->ru"}}).status, 200);
    }

private:
    QTemporaryDir m_data;
    ServerProcess m_server;
    std::unique_ptr<HttpClient> m_http;
    QByteArray m_token;
};

// QTEST_MAIN sets up a GUI application here, since QGuiApplication is included, and QPainter needs
// one to draw text with fonts.
QTEST_MAIN(ServerVisionTest)
#include "tst_server_vision.moc"
