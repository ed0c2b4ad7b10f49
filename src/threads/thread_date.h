#pragma once
// The date field of a thread post: "2024/01/15(月) 12:34:56.78 ID:AbCdEfGh0 BE:…",
// "04/01/15 12:34", or no date at all ("あぼーん", "Over 1000 Thread").
#include <QString>
#include <QStringView>

namespace tobrin {

struct PostDate {
    QString date;  // "yyyy/mm/dd hh:nn:ss" (to the second); empty when the field holds none
    QString rest;  // what follows the date (ID, BE, …), or the whole field when no date
};

// Reads y/m/d (years of one or two digits as cdate reads them), an optional weekday in
// brackets and an optional time h:m, h:m:s or h:m:s.fraction (the fraction dropped). A
// field that does not start with a valid date gives no date.
PostDate split_date_field(QStringView field);

}  // namespace tobrin
