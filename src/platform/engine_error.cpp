#include "platform/engine_error.h"

namespace tobrin {

QString error_description(int number) {
    namespace e = error_number;
    switch (number) {
        case e::invalid_argument:
            return QStringLiteral("プロシージャの呼び出し、または引数が正しくありません。");
        case e::overflow:
            return QStringLiteral("オーバーフローしました。");
        case e::type_mismatch:
            return QStringLiteral("型が一致しません。");
        case e::update_without_edit:
            return QStringLiteral("編集または追加を始めずに更新しようとしました。");
        case e::no_current_record:
            return QStringLiteral("カレント レコードがありません。");
        case e::duplicate_key:
            return QStringLiteral("同じキーの値を持つレコードが既にあるため、変更できません。");
        case e::file_not_found:
            return QStringLiteral("ファイルが見つかりません。");
        case e::not_a_database:
            return QStringLiteral("データベースとして認識できないか、ファイルが壊れています。");
        case e::unknown_field_name:
            return QStringLiteral("フィールド名を認識できません。");
        case e::syntax_error:
            return QStringLiteral("式の構文が正しくありません。");
        case e::cannot_evaluate:
            return QStringLiteral("式またはキーの値を評価できません。");
        case e::table_not_found:
            return QStringLiteral("テーブルが見つかりません。");
        case e::operation_not_supported:
            return QStringLiteral("この種類のオブジェクトでは、この操作はできません。");
        case e::value_too_long:
            return QStringLiteral("フィールドに対してデータが大きすぎます。");
        case e::locked:
            return QStringLiteral("ほかのプログラムがロックしているため、更新できません。");
        case e::no_such_item:
            return QStringLiteral("指定された名前または番号の項目が見つかりません。");
        case e::conversion_failed:
            return QStringLiteral("データ型を変換できません。");
        default:
            return QStringLiteral("エラー %1 が発生しました。").arg(number);
    }
}

EngineError::EngineError(int number) : EngineError(number, error_description(number)) {}

EngineError::EngineError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}

}  // namespace tobrin
