// How the phone book's imports grow with their size: a CSV import into an
// empty phone book, and a merge of another phone book into one that holds
// half of its stations, each with 100 and with 1,000 stations, in a
// temporary program folder. Prints the times and the ratio 1,000 / 100;
// ten times the stations should cost at most twelve times the time.
#include "comm/PhoneBook.h"
#include "comm/PhoneBookImport.h"
#include "common/ProgramState.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Runs = 5;

QByteArray CSVText(int from, int to)
{
    QByteArray text = QByteArray(PhoneBookCSVHeader) + "\r\n";
    for (int i = from; i < to; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "Weir " + n + " on the upper river;" + n.rightJustified(10, '0') + ";+49 301 555 " + n +
                ";;10.1." + QByteArray::number(i / 250) + '.' + QByteArray::number(i % 250 + 1) + ':' +
                QByteArray::number(8000 + i) + ';' + (i % 2 ? "X" : "") + ";PW" + n +
                ";checked in spring\r\n";
    }
    return text;
}

// The shortest of several runs of `job`, with `prepare` untimed before each.
double Milliseconds(const std::function<void()>& prepare, const std::function<void()>& job)
{
    double best = 0;
    for (int run = 0; run < Runs; ++run) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        job();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        best = run == 0 ? ms : std::min(best, ms);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    if (!temp.isValid() || !QDir(temp.path()).mkpath("own") || !QDir(temp.path()).mkpath("other")) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString own = temp.filePath("own") + u'/';
    const QString other = temp.filePath("other") + u'/';

    double import[2] = {}, merge[2] = {};
    const int sizes[2] = {100, 1000};
    for (int s = 0; s < 2; ++s) {
        const int n = sizes[s];
        const QByteArray all = CSVText(0, n);
        const QByteArray half = CSVText(0, n / 2);

        int imported = 0;
        const auto emptyBook = [] { QFile::remove(PhoneBookPath()); };
        const auto importAll = [&] {
            TPhoneBookIniFile store;
            imported = PhoneBookImportCSV(store, all);
        };
        ProgDir = own;
        import[s] = Milliseconds(emptyBook, importAll);
        if (imported != n) {
            std::fprintf(stderr, "CSV import of %d stations took %d\n", n, imported);
            return 1;
        }

        // The other phone book, then merges into one holding half of it.
        ProgDir = other;
        emptyBook();
        importAll();
        const QString otherFile = PhoneBookPath();
        ProgDir = own;
        TPhoneBookMergeResult result;
        const auto halfBook = [&] {
            emptyBook();
            TPhoneBookIniFile store;
            PhoneBookImportCSV(store, half);
        };
        const auto mergeOther = [&] {
            TPhoneBookIniFile store;
            result = PhoneBookMerge(store, otherFile);
        };
        merge[s] = Milliseconds(halfBook, mergeOther);
        if (result.New + result.Updated != n) {
            std::fprintf(stderr, "merge of %d stations took %d\n", n, result.New + result.Updated);
            return 1;
        }
    }
    std::printf("CSV import: %d stations %.2f ms, %d stations %.2f ms, ratio %.2f\n", sizes[0], import[0],
                sizes[1], import[1], import[1] / import[0]);
    std::printf("merge:      %d stations %.2f ms, %d stations %.2f ms, ratio %.2f\n", sizes[0], merge[0],
                sizes[1], merge[1], merge[1] / merge[0]);
    return 0;
}
