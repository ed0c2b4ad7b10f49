/*
 * Maps the storage engine's error numbers to the Japanese descriptions that windows show, and
 * builds EngineError either from a number alone or from a number with its own text. The
 * one-argument constructor delegates to the two-argument one. Both therefore store the number,
 * keep the description as a QString, and pass a std::string copy of it to std::runtime_error for
 * what().
 */
#include "platform/engine_error.h"

namespace tobrin {

// Every named constant in error_number has its own case here, so only a number without one reaches
// the default.
QString error_description(int number) {
    namespace e = error_number;
    switch (number) {
        case e::invalid_argument:
            return QStringLiteral("プロシージャの呼び出し、または引数が正しくありません。");
        case e::overflow:
            return QStringLiteral("オーバーフローしました。");
        case e::type_mismatch:
            return QStringLiteral("型が一致しません。");
        case e::generic:
            return QStringLiteral("データベース エンジンでエラーが発生しました。");
        case e::update_without_edit:
            return QStringLiteral("編集または追加を始めずに更新しようとしました。");
        case e::no_current_record:
            return QStringLiteral("カレント レコードがありません。");
        case e::duplicate_key:
            return QStringLiteral("同じキーの値を持つレコードが既にあるため、変更できません。");
        case e::file_not_found:
            return QStringLiteral("ファイルが見つかりません。");
        case e::disk_full:
            return QStringLiteral("ディスクの空き容量が足りません。");
        case e::commit_without_begin:
            return QStringLiteral(
                "トランザクションを開始せずにコミットまたはロールバックしようとしました。");
        case e::disk_error:
            return QStringLiteral("ディスクの読み書きでエラーが発生しました。");
        case e::not_a_database:
            return QStringLiteral("データベースとして認識できないか、ファイルが壊れています。");
        case e::cannot_open:
            return QStringLiteral("ファイルを開けないか、書き込みが許可されていません。");
        case e::unknown_field_name:
            return QStringLiteral("フィールド名を認識できません。");
        case e::syntax_error:
            return QStringLiteral("式の構文が正しくありません。");
        case e::cannot_evaluate:
            return QStringLiteral("式またはキーの値を評価できません。");
        case e::table_not_found:
            return QStringLiteral("テーブルが見つかりません。");
        case e::invalid_bookmark:
            return QStringLiteral("ブックマークが正しくありません。");
        case e::operation_not_supported:
            return QStringLiteral("この種類のオブジェクトでは、この操作はできません。");
        case e::value_too_long:
            return QStringLiteral("フィールドに対してデータが大きすぎます。");
        case e::field_not_updatable:
            return QStringLiteral("フィールドを更新できません。");
        case e::database_exists:
            return QStringLiteral("データベースは既にあります。");
        case e::locked:
            return QStringLiteral("ほかのプログラムがロックしているため、更新できません。");
        case e::no_such_item:
            return QStringLiteral("指定された名前または番号の項目が見つかりません。");
        case e::index_exists:
            return QStringLiteral("インデックスは既にあります。");
        case e::value_required:
            return QStringLiteral("フィールドに値を入力してください。");
        case e::object_closed:
            return QStringLiteral("オブジェクトは既に閉じられているか、無効です。");
        case e::conversion_failed:
            return QStringLiteral("データ型を変換できません。");
        // An unknown number is written into the generic text in place of %1, so 9999 yields a
        // message containing "9999" and the number stays visible to the user.
        default:
            return QStringLiteral("エラー %1 が発生しました。").arg(number);
    }
}

// Looks up the standard text first, so the number and description always agree with what
// error_description gives for that number.
EngineError::EngineError(int number) : EngineError(number, error_description(number)) {}

// what() receives a UTF-8 std::string converted by toStdString, while description() returns the
// QString itself; code that shows the Japanese text in Qt can read description() and skip
// converting back.
EngineError::EngineError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}

}  // namespace tobrin
