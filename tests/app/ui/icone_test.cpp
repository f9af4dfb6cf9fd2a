// The icon a desktop shows in its menu (packaging/icones, rendered from the
// SVG) is the one the program draws on its windows.

#include "app/ui/Artwork.h"

#include <QApplication>
#include <QImage>
#include <QTest>

class IconeTest : public QObject
{
    Q_OBJECT

    // The largest difference of a colour channel, alpha included, between
    // two pictures brought to 16 × 16. The two renderers' anti-aliasing
    // differs by up to about 32 levels; another outline colour gave 57,
    // another fill 130, a fatter drop 195.
    static int diferenca(const QImage& a, const QImage& b)
    {
        const auto reduz = [](const QImage& img) {
            return img.convertToFormat(QImage::Format_RGBA8888)
                .scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        };
        const QImage x = reduz(a), y = reduz(b);
        int maior = 0;
        for (int row = 0; row < 16; ++row) {
            const uchar* p = x.constScanLine(row);
            const uchar* q = y.constScanLine(row);
            for (int i = 0; i < 16 * 4; ++i)
                maior = std::max(maior, std::abs(int(p[i]) - int(q[i])));
        }
        return maior;
    }

private Q_SLOTS:
    void menuIconMatchesTheProgramsDrawing_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<int>("lado");
        QTest::newRow("48") << "rzt-48.png" << 48;
        QTest::newRow("256") << "rzt-256.png" << 64; // the largest size the program draws
    }

    void menuIconMatchesTheProgramsDrawing()
    {
        QFETCH(QString, arquivo);
        QFETCH(int, lado);
        const QImage menu(QStringLiteral(RZT_SOURCE_DIR "/packaging/icones/") + arquivo);
        QVERIFY(!menu.isNull());
        const QImage programa = rzt::ui::programIcon().pixmap(QSize(lado, lado)).toImage();
        QCOMPARE(programa.size(), QSize(lado, lado));
        const int d = diferenca(menu, programa);
        QVERIFY2(d <= 40, qPrintable(QStringLiteral("diferença de %1 níveis").arg(d)));
    }
};

QTEST_MAIN(IconeTest)
#include "icone_test.moc"
