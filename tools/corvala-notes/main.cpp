// Corvala Notes: the small table viewer the demo's database course works with beside its movies.
// It shows a comma-separated file (no quoting; the first line names the columns) in a table.
// Its window class is "CorvalaNotes", by which the player finds a running copy.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableWidget>
#include <QTextStream>

namespace {

QStringList Cells(const QString& line)
{
    return line.split(QLatin1Char(','));
}

// Fills the table from the file; false when it cannot be read.
bool Load(QTableWidget& table, const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream text(&in);
    QString header;
    if (!text.readLineInto(&header))
        return true;
    const QStringList columns = Cells(header);
    table.setColumnCount(static_cast<int>(columns.size()));
    table.setHorizontalHeaderLabels(columns);
    QString line;
    while (text.readLineInto(&line)) {
        if (line.isEmpty())
            continue;
        const int row = table.rowCount();
        table.insertRow(row);
        const QStringList cells = Cells(line);
        for (int column = 0; column < table.columnCount() && column < cells.size(); ++column)
            table.setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The X11 window class is the application name.
    QApplication::setApplicationName(QStringLiteral("CorvalaNotes"));
    const QStringList arguments = QApplication::arguments();
    const QString file = arguments.size() > 1 ? arguments.at(1) : QString();

    QTableWidget table;
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.horizontalHeader()->setStretchLastSection(true);
    if (file.isEmpty() || !Load(table, file)) {
        table.setColumnCount(1);
        table.setHorizontalHeaderLabels({QStringLiteral("Corvala Notes")});
        table.insertRow(0);
        table.setItem(0, 0, new QTableWidgetItem(file.isEmpty() ? QStringLiteral("No table was named.")
                                                                : QStringLiteral("Cannot read ") + file));
    }
    table.setWindowTitle(QStringLiteral("Corvala Notes") +
                         (file.isEmpty() ? QString() : QStringLiteral(" \u2013 ") + QFileInfo(file).fileName()));
    table.resize(480, 280);
    table.show();
    return QApplication::exec();
}
