// Every digest back end against published vectors and against each other.
#include "Digest.h"
#include "ReferenceDigests.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

Q_DECLARE_METATYPE(QCryptographicHash::Algorithm)

namespace {

const char *backendName(Digest::Backend backend)
{
    switch (backend) {
    case Digest::Backend::OpenSsl: return "OpenSSL";
    case Digest::Backend::System: return "system";
    case Digest::Backend::QtCore: break;
    }
    return "QtCore";
}

// Feeds `data` in pieces of irregular sizes, to exercise the incremental path.
QByteArray hashInPieces(const QByteArray &data, QCryptographicHash::Algorithm algorithm,
                        Digest::Backend backend, quint64 seed)
{
    QRandomGenerator pieces(static_cast<quint32>(seed));
    Digest digest(algorithm, backend);
    qsizetype at = 0;
    while (at < data.size()) {
        const qsizetype n = std::min<qsizetype>(data.size() - at, pieces.bounded(1, 70000));
        digest.addData(data.constData() + at, n);
        at += n;
    }
    return digest.result().toHex();
}

} // namespace

class TestDigest : public QObject
{
    Q_OBJECT

private slots:
    void bothBackendsAreBuilt();
    void standardVectors_data();
    void standardVectors();
    void backendsAgreeOnRandomData_data();
    void backendsAgreeOnRandomData();
};

void TestDigest::bothBackendsAreBuilt()
{
    const QList<Digest::Backend> backends = Digest::availableBackends();
    QVERIFY(backends.contains(Digest::Backend::QtCore));
#ifdef ZELVARIX_EXPECT_OPENSSL
    // The build found OpenSSL, so the fast back end must be the one in use.
    QVERIFY(backends.contains(Digest::Backend::OpenSsl));
    QCOMPARE(Digest::preferredBackend(), Digest::Backend::OpenSsl);
#endif
#ifdef ZELVARIX_EXPECT_SYSTEM_DIGEST
    // Windows: the system's digests, whatever else was found.
    QVERIFY(backends.contains(Digest::Backend::System));
    QCOMPARE(Digest::preferredBackend(), Digest::Backend::System);
#endif
}

void TestDigest::standardVectors_data()
{
    QTest::addColumn<QCryptographicHash::Algorithm>("algorithm");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray millionA(1000000, 'a');
    for (const ReferenceDigest &ref : referenceDigests()) {
        QTest::addRow("%s, empty", ref.pageName) << ref.algorithm << QByteArray() << ref.empty;
        QTest::addRow("%s, abc", ref.pageName) << ref.algorithm << QByteArray("abc") << ref.abc;
        QTest::addRow("%s, million a", ref.pageName) << ref.algorithm << millionA << ref.millionA;
    }
}

void TestDigest::standardVectors()
{
    QFETCH(QCryptographicHash::Algorithm, algorithm);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);

    for (Digest::Backend backend : Digest::availableBackends()) {
        QVERIFY2(Digest::hash(input, algorithm, backend).toHex() == expected, backendName(backend));
        QVERIFY2(hashInPieces(input, algorithm, backend, 7) == expected, backendName(backend));
    }
}

void TestDigest::backendsAgreeOnRandomData_data()
{
    QTest::addColumn<QCryptographicHash::Algorithm>("algorithm");
    QTest::addColumn<int>("size");

    // Sizes around the block lengths (64, 128, 136 and 72 bytes) and a large odd one.
    const QList<int> sizes = {1, 55, 56, 63, 64, 65, 111, 112, 127, 128, 135, 136, 137, 1000003};
    for (const ReferenceDigest &ref : referenceDigests())
        for (int size : sizes)
            QTest::addRow("%s, %d bytes", ref.pageName, size) << ref.algorithm << size;
}

void TestDigest::backendsAgreeOnRandomData()
{
    QFETCH(QCryptographicHash::Algorithm, algorithm);
    QFETCH(int, size);

    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator random(static_cast<quint32>(size));
    for (char &c : data)
        c = static_cast<char>(random.bounded(256));

    // QCryptographicHash is the reference the other back end must equal.
    const QByteArray reference = QCryptographicHash::hash(data, algorithm).toHex();
    for (Digest::Backend backend : Digest::availableBackends()) {
        QVERIFY2(Digest::hash(data, algorithm, backend).toHex() == reference, backendName(backend));
        QVERIFY2(hashInPieces(data, algorithm, backend, 11) == reference, backendName(backend));
    }
}

QTEST_GUILESS_MAIN(TestDigest)
#include "tst_digest.moc"
