#pragma once
// What the data maintenance commands borrow from the Log window: the open database, its
// base set log_rs (whose Filter and Sort give the displayed set), the message boxes and the
// progress panel.
#include <QDate>

namespace tobrin {

class Database;
class Progress;
class Prompts;
class Recordset;

struct MaintContext {
    Database& log_db;
    Recordset& log_rs;
    Prompts& prompts;
    Progress& progress;
    QDate today = QDate::currentDate();  // the year of a date entered without one
};

}  // namespace tobrin
