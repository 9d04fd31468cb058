/*
 * Tests how vision stores card pictures and encodes photos. A card id maps to a file under the app
 * data folder: every character outside a small set becomes one underscore, and "card_" and ".jpg"
 * are added. Saving copies a source file over any picture already stored, a failed copy leaves the
 * old picture in place, and removal does nothing when no picture exists. encodePhoto turns a file
 * into base64 text on one line. init resets the folder before each slot, and m_dir holds the path
 * that every expected path is built from.
 */
#include "services/photo/vision.h"
#include "test_env.h"

#include <QTest>

using namespace tovira;
using namespace Qt::Literals::StringLiterals;

// Card pictures on disk and the text form of a picture.
class TestPhoto : public QObject {
    Q_OBJECT
    QString m_dir;

private Q_SLOTS:
    // This runs before every slot, so pictures saved by one slot are not seen by the next.
    void init() { m_dir = test::freshAppData(); }

    void safeNames_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("file");
        // Letters, digits, '-', '.' and '_' pass through unchanged.
        QTest::newRow("plain") << u"pt-casa.1_b"_s << u"card_pt-casa.1_b.jpg"_s;
        QTest::newRow("slash and colon") << u"a/b:c"_s << u"card_a_b_c.jpg"_s;
        // The slashes become underscores, so ".." ends up inside one file name and cannot climb
        // out of the folder.
        QTest::newRow("no way up") << u"../../x"_s << u"card_.._.._x.jpg"_s;
        // ç and ã each become a single underscore, giving "a__o".
        QTest::newRow("non-ASCII letter") << u"ação"_s << u"card_a__o.jpg"_s;
    }
    void safeNames() {
        QFETCH(QString, id);
        QFETCH(QString, file);
        QCOMPARE(vision::cardImagePath(id), m_dir + u'/' + file);
    }

    void savingReplacesAndShares() {
        test::writeFile(m_dir + u"/one.png"_s, "one");
        test::writeFile(m_dir + u"/two.png"_s, "two");
        // No picture has been saved yet, so the lookup gives nullopt.
        QCOMPARE(vision::cardImage(u"a/b"_s), std::nullopt);
        QCOMPARE(vision::saveCardImage(u"a/b"_s, m_dir + u"/one.png"_s), m_dir + u"/card_a_b.jpg"_s);
        // Ids that differ only outside the allowed characters share one picture.
        QCOMPARE(vision::cardImage(u"a:b"_s), m_dir + u"/card_a_b.jpg"_s);
        // The second save overwrites the shared file, as the read below confirms.
        QVERIFY(vision::saveCardImage(u"a:b"_s, m_dir + u"/two.png"_s));
        QCOMPARE(test::readFile(m_dir + u"/card_a_b.jpg"_s), QByteArray("two"));
        // A missing source gives nullopt.
        QCOMPARE(vision::saveCardImage(u"a:b"_s, m_dir + u"/missing.png"_s), std::nullopt);
        QCOMPARE(test::readFile(m_dir + u"/card_a_b.jpg"_s), QByteArray("two")); // a failed copy keeps it
        vision::removeCardImage(u"a/b"_s);
        QCOMPARE(vision::cardImage(u"a/b"_s), std::nullopt);
        // Removing again must not fail.
        vision::removeCardImage(u"a/b"_s); // nothing to remove: nothing happens
    }

    void encoding() {
        test::writeFile(m_dir + u"/empty.jpg"_s, {});
        // An empty file encodes to an empty string.
        QCOMPARE(vision::encodePhoto(m_dir + u"/empty.jpg"_s), QString());
        // 100 bytes is 33 groups of 3 plus 1 byte, so the base64 text ends in "==".
        QByteArray bytes(100, '\xff');
        test::writeFile(m_dir + u"/full.jpg"_s, bytes);
        const QString text = vision::encodePhoto(m_dir + u"/full.jpg"_s);
        QVERIFY(!text.contains(u'\n'));
        QVERIFY(text.endsWith(u'='));
        QCOMPARE(QByteArray::fromBase64(text.toLatin1()), bytes);
    }
};

QTEST_GUILESS_MAIN(TestPhoto)
#include "tst_photo.moc"
