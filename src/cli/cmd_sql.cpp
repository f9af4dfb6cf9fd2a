// rzt-cli sql PASTA "INSTRUÇÃO": runs one Access-dialect statement on the
// database of a folder. A query prints a header of column names and one
// tab-separated line per row; anything else prints the rows changed.

#include "Command.h"
#include "core/Settings.h"
#include "sql/Database.h"
#include "sql/Dataset.h"

#include <QDir>

namespace {

int runSql(const QStringList& args)
{
    if (args.size() != 2) {
        rzt::cli::printErr(QStringLiteral("Uso: rzt-cli sql PASTA \"INSTRUÇÃO\""));
        return 2;
    }
    rzt::sql::Database db;
    db.open(QDir(args[0]).filePath(QStringLiteral("Dados.mdb")), rzt::Settings::databasePassword());
    const QString statement = args[1];
    if (db.translate(statement).kind != rzt::sql::StatementKind::Select) {
        rzt::cli::printOut(QString::number(db.execute(statement)));
        return 0;
    }
    rzt::sql::Dataset ds(db);
    ds.setSql(statement);
    ds.open();
    QStringList header;
    for (int i = 0; i < ds.fieldCount(); ++i)
        header << ds.fieldName(i);
    rzt::cli::printOut(header.join(QLatin1Char('\t')));
    for (; !ds.eof(); ds.next()) {
        QStringList values;
        for (int i = 0; i < ds.fieldCount(); ++i)
            values << rzt::sql::plainText(ds.field(i).value());
        rzt::cli::printOut(values.join(QLatin1Char('\t')));
    }
    return 0;
}

const rzt::cli::Registration reg{"sql", "PASTA \"INSTRUÇÃO\"",
                                 "Executa uma instrução SQL (dialeto Access) no banco Dados.mdb da pasta",
                                 &runSql};

} // namespace
