#pragma once
// A base for the data maintenance tests: every test function gets its own copy of the
// template filled with the test's rows, its ログ open, and fresh prompts and progress for
// the commands. Call open_rows() from init() and close_rows() from cleanup().
#include <memory>

#include "maint/maint_context.h"
#include "platform/storage/recordset.h"
#include "support/recording_progress.h"
#include "support/scripted_prompts.h"
#include "support/template_copy_fixture.h"

namespace tobrin::test {

class MaintFixture : public TemplateCopyFixture {
  protected:
    void open_rows(const char* rows) {
        open_copy(QString::fromUtf8(rows));
        m_log_rs = m_db->open_recordset("ログ");
        m_prompts = ScriptedPrompts();
        m_progress = RecordingProgress();
    }
    void close_rows() {
        m_log_rs.reset();
        close_copy();
    }
    MaintContext maint_context() { return MaintContext{*m_db, *m_log_rs, m_prompts, m_progress}; }

    std::unique_ptr<Recordset> m_log_rs;
    ScriptedPrompts m_prompts;
    RecordingProgress m_progress;
};

}  // namespace tobrin::test
