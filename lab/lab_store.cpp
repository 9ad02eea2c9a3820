#include "lab/lab_store.h"

#include <QAtomicInteger>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <iterator>

namespace lab {

namespace {

// Qt's SQLite driver binds an empty text as NULL: the texts that may be
// empty (names not asked, an answer with no mark) take NULL, read back empty.
const QString Schema[] = {
    QStringLiteral("CREATE TABLE IF NOT EXISTS sessions (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                   "test_path TEXT NOT NULL, port INTEGER NOT NULL, code TEXT NOT NULL, "
                   "settings TEXT NOT NULL, started TEXT NOT NULL, ended TEXT)"),
    QStringLiteral("CREATE TABLE IF NOT EXISTS candidates (token TEXT PRIMARY KEY, "
                   "session_id INTEGER NOT NULL REFERENCES sessions(id), surname TEXT, name TEXT, "
                   "class TEXT, address TEXT, "
                   "joined TEXT NOT NULL, question_order TEXT NOT NULL, "
                   "answer_orders TEXT NOT NULL, extra_minutes INTEGER NOT NULL DEFAULT 0, "
                   "ending INTEGER NOT NULL DEFAULT 0, ended TEXT, "
                   "removed INTEGER NOT NULL DEFAULT 0, seat_allowed INTEGER NOT NULL DEFAULT 0, "
                   "exported INTEGER NOT NULL DEFAULT 0)"),
    QStringLiteral("CREATE TABLE IF NOT EXISTS answers (token TEXT NOT NULL "
                   "REFERENCES candidates(token), number INTEGER NOT NULL, "
                   "question INTEGER NOT NULL, marks TEXT, right INTEGER NOT NULL, "
                   "time TEXT NOT NULL, PRIMARY KEY (token, number))"),
};

// What a database of an older server lacks, in the order added: the schema's
// version (user_version) counts those it has. The tables above are the
// first version's, so that a new database takes the same steps as an old one.
const QString Migrations[] = {
    QStringLiteral("ALTER TABLE candidates ADD COLUMN seat_hash TEXT"),
};

// Converting to UTC first keeps the text independent of the machine's zone: noon at +03:00 is
// stored as 09:00:00.000Z. An invalid time gives a null string, which a NOT NULL column such as
// started or joined refuses.
QString TimeText(const QDateTime& time) {
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
}

// A NULL column reads as empty text and so as an invalid time, which is how a candidate who has
// not ended is told apart.
QDateTime TimeOf(const QVariant& value) {
    return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

QString OrderText(const std::vector<int>& order) {
    QJsonArray array;
    for (int at : order) array.append(at);
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// An element that is not a number becomes 0, and text that is no JSON array reaches this as an
// empty array, giving an empty order.
std::vector<int> OrderOf(const QJsonArray& array) {
    std::vector<int> order;
    for (const QJsonValue& value : array) order.push_back(value.toInt());
    return order;
}

QString AnswerOrdersText(const std::vector<std::array<int, 4>>& orders) {
    QJsonArray array;
    for (const auto& order : orders) {
        array.append(QJsonArray{order[0], order[1], order[2], order[3]});
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

std::vector<std::array<int, 4>> AnswerOrdersOf(const QString& text) {
    std::vector<std::array<int, 4>> orders;
    for (const QJsonValue& value : QJsonDocument::fromJson(text.toUtf8()).array()) {
        const std::vector<int> order = OrderOf(value.toArray());
        // Starts from the test's own order, so that a short array leaves the remaining places as
        // they are: [1,0] gives 1, 0, 2, 3. Elements past the fourth are ignored.
        std::array<int, 4> shown{0, 1, 2, 3};
        for (std::size_t k = 0; k < shown.size() && k < order.size(); ++k) shown[k] = order[k];
        orders.push_back(shown);
    }
    return orders;
}

// Each store has a connection of its own, so that two of them (a server
// started again in one process) do not share one.
QString NewConnectionName() {
    // Atomic because stores may be made on different threads; relaxed order is enough, as nothing
    // but the number's uniqueness matters.
    static QAtomicInteger<int> count;
    return QStringLiteral("lab-store-%1").arg(count.fetchAndAddRelaxed(1));
}

}  // namespace

LabStore::LabStore() : connection_(NewConnectionName()) {}

LabStore::~LabStore() {
    {
        // The handle lives in an inner block because removeDatabase needs every QSqlDatabase copy
        // of the connection gone. Passing false keeps the lookup from opening a closed database,
        // and if Open was never called the handle is invalid and there is nothing to close.
        QSqlDatabase database = QSqlDatabase::database(connection_, false);
        if (database.isValid()) database.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

bool LabStore::Open(const QString& file) {
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    database.setDatabaseName(file);
    // On this and later failures the connection stays registered under its name; the destructor
    // removes it.
    if (!database.open()) return false;
    // WAL keeps readers and the writer apart; FULL syncs every commit.
    for (const QString& pragma :
         {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=FULL"),
          QStringLiteral("PRAGMA foreign_keys=ON")}) {
        // These run before any transaction is begun: SQLite cannot switch to WAL inside one and
        // ignores a change of foreign_keys there. Foreign keys are a setting of the connection,
        // not of the file, so they are set at each opening.
        if (!Run(pragma, {})) return false;
    }
    // IF NOT EXISTS leaves the tables of an existing file as they are, so columns added to Schema
    // later would not reach it; those belong in Migrations.
    for (const QString& statement : Schema) {
        if (!Run(statement, {})) return false;
    }
    return Migrate();
}

// Each step and its version in one transaction, so that a server killed
// between them takes the step again.
bool LabStore::Migrate() {
    QSqlQuery version(QSqlDatabase::database(connection_, false));
    if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next()) return false;
    const qsizetype steps = std::size(Migrations);
    // The version is the index of the next step to take. A new file has version 0, so step 0 adds
    // seat_hash and stores 1; at the next opening 1 equals the number of steps and the loop is not
    // entered. A step's place is therefore its identity: new ones go at the end, and those already
    // applied somewhere must not be moved or removed.
    for (qsizetype at = version.value(0).toLongLong(); at < steps; ++at) {
        if (!Begin()) return false;
        if (!Run(Migrations[at], {}) ||
            !Run(QStringLiteral("PRAGMA user_version = %1").arg(at + 1), {}) || !Commit()) {
            // Undoes the failed step alone: those before it are committed, and the next opening
            // goes on from the version they reached.
            Rollback();
            return false;
        }
    }
    return true;
}

// Values are bound by position, so their order must match the question marks in the statement.
// True means the statement ran, not that it touched a row: an UPDATE whose WHERE matches nothing
// also succeeds.
bool LabStore::Run(const QString& statement, const QVariantList& values) {
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    if (!query.prepare(statement)) return false;
    for (const QVariant& value : values) query.addBindValue(value);
    return query.exec();
}

// SQLite does not nest transactions, so a Begin while one is open on this connection returns
// false.
bool LabStore::Begin() { return QSqlDatabase::database(connection_, false).transaction(); }

bool LabStore::Commit() { return QSqlDatabase::database(connection_, false).commit(); }

void LabStore::Rollback() { QSqlDatabase::database(connection_, false).rollback(); }

// Both path and port must equal what was stored by AddSession. If several sessions of the pair are
// still open, the one with the highest id, the latest added, is taken.
std::optional<StoredSession> LabStore::RunningSession(const QString& testPath, int port) {
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.prepare(
        QStringLiteral("SELECT id, code, settings, started FROM sessions "
                       "WHERE test_path = ? AND port = ? AND ended IS NULL "
                       "ORDER BY id DESC LIMIT 1"));
    query.addBindValue(testPath);
    query.addBindValue(port);
    if (!query.exec() || !query.next()) return std::nullopt;
    const auto settings =
        SettingsFromJson(QJsonDocument::fromJson(query.value(2).toString().toUtf8()).object());
    // Settings that SettingsFromJson does not accept make the session count as not found, the same
    // result as a failed query or no row.
    if (!settings) return std::nullopt;
    StoredSession session;
    session.id = query.value(0).toLongLong();
    session.testPath = testPath;
    session.port = port;
    session.code = query.value(1).toString();
    session.settings = *settings;
    session.started = TimeOf(query.value(3));
    return session;
}

// The ended column is left out and so starts as NULL, the mark by which RunningSession finds the
// session. On failure session.id keeps its former value.
bool LabStore::AddSession(StoredSession& session) {
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.prepare(
        QStringLiteral("INSERT INTO sessions (test_path, port, code, settings, started) "
                       "VALUES (?, ?, ?, ?, ?)"));
    query.addBindValue(session.testPath);
    query.addBindValue(session.port);
    query.addBindValue(session.code);
    query.addBindValue(QString::fromUtf8(
        QJsonDocument(SettingsToJson(session.settings)).toJson(QJsonDocument::Compact)));
    query.addBindValue(TimeText(session.started));
    if (!query.exec()) return false;
    session.id = query.lastInsertId().toLongLong();
    return true;
}

// The time has to be valid: an invalid one is stored as NULL, and the session would still count as
// running.
bool LabStore::EndSession(qint64 id, const QDateTime& time) {
    return Run(QStringLiteral("UPDATE sessions SET ended = ? WHERE id = ?"), {TimeText(time), id});
}

// Works in two passes: the candidates' rows first, then the answers of each by its token. The
// order of joining comes from rowid, which SQLite gives in rising order as rows are inserted; the
// token, though the primary key, says nothing about order.
std::vector<StoredCandidate> LabStore::Candidates(qint64 sessionId) {
    std::vector<StoredCandidate> candidates;
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.prepare(QStringLiteral(
        "SELECT token, surname, name, class, address, joined, question_order, answer_orders, "
        "extra_minutes, ending, ended, removed, seat_allowed, exported, seat_hash FROM candidates "
        "WHERE session_id = ? ORDER BY rowid"));
    query.addBindValue(sessionId);
    if (!query.exec()) return candidates;
    while (query.next()) {
        StoredCandidate candidate;
        candidate.token = query.value(0).toString();
        candidate.surname = query.value(1).toString();
        candidate.name = query.value(2).toString();
        candidate.schoolClass = query.value(3).toString();
        candidate.address = query.value(4).toString();
        candidate.joined = TimeOf(query.value(5));
        candidate.questionOrder =
            OrderOf(QJsonDocument::fromJson(query.value(6).toString().toUtf8()).array());
        candidate.answerOrders = AnswerOrdersOf(query.value(7).toString());
        candidate.extraMinutes = query.value(8).toInt();
        // The ending is stored as the enum's number, 0 Open, 1 Finished, 2 CutShort, so reordering
        // the enum would change the meaning of rows already written.
        candidate.ending = static_cast<Ending>(query.value(9).toInt());
        candidate.ended = TimeOf(query.value(10));
        candidate.removed = query.value(11).toBool();
        candidate.seatAllowed = query.value(12).toBool();
        candidate.exported = query.value(13).toBool();
        candidate.seatHash = query.value(14).toString();
        candidates.push_back(std::move(candidate));
    }
    // Prepared once and executed again for each candidate; after an exec, addBindValue starts
    // again from the first placeholder.
    QSqlQuery answers(QSqlDatabase::database(connection_, false));
    answers.prepare(
        QStringLiteral("SELECT number, question, marks, right, time FROM answers "
                       "WHERE token = ? ORDER BY number"));
    for (StoredCandidate& candidate : candidates) {
        answers.addBindValue(candidate.token);
        if (!answers.exec()) continue;
        while (answers.next()) {
            candidate.answers.push_back({answers.value(0).toInt(), answers.value(1).toInt(),
                                         answers.value(2).toString(), answers.value(3).toBool(),
                                         TimeOf(answers.value(4))});
        }
    }
    return candidates;
}

// Minutes, ending, removal, seat permission and export are not written here: the row takes the
// schema's defaults (0, Open, false), whatever the candidate holds, until UpdateCandidate stores
// them. A token already present is refused by the primary key, and an unknown session by the
// foreign key.
bool LabStore::AddCandidate(qint64 sessionId, const StoredCandidate& candidate) {
    return Run(
        QStringLiteral("INSERT INTO candidates (token, session_id, surname, name, class, "
                       "address, joined, question_order, answer_orders, seat_hash) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {candidate.token, sessionId, candidate.surname, candidate.name, candidate.schoolClass,
         candidate.address, TimeText(candidate.joined), OrderText(candidate.questionOrder),
         AnswerOrdersText(candidate.answerOrders), candidate.seatHash});
}

// Overwrites all the columns it names, so the candidate passed must be complete and current. The
// names, the time of joining and both orders stay as AddCandidate wrote them.
bool LabStore::UpdateCandidate(const StoredCandidate& candidate) {
    return Run(QStringLiteral("UPDATE candidates SET address = ?, extra_minutes = ?, ending = ?, "
                              "ended = ?, removed = ?, seat_allowed = ?, exported = ?, "
                              "seat_hash = ? WHERE token = ?"),
               {candidate.address, candidate.extraMinutes, static_cast<int>(candidate.ending),
                candidate.ended.isValid() ? QVariant(TimeText(candidate.ended)) : QVariant(),
                candidate.removed, candidate.seatAllowed, candidate.exported, candidate.seatHash,
                candidate.token});
}

// A plain INSERT, so the primary key of token and number refuses a second answer at one position
// and the first stays. SQLite undoes just the refused statement, leaving an open transaction
// usable.
bool LabStore::AddAnswer(const QString& token, const StoredAnswer& answer) {
    return Run(
        QStringLiteral("INSERT INTO answers (token, number, question, marks, right, time) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        {token, answer.number, answer.question, answer.marks, answer.right, TimeText(answer.time)});
}

}  // namespace lab
