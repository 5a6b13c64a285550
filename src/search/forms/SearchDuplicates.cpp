// The duplicate mode of the search window: its settings group and the criteria it hands
// to the duplicate search.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "catalogio/CatalogSession.h"
#include "search/forms/TSearchForm.h"
#include "settings/TSettings.h"

namespace search::forms {

namespace {
// The duplicate settings are kept between runs, one value per box, by the box's name.
const char* const kDuplicatesKey = "DuplicatesSearch";
}  // namespace

QWidget* TSearchForm::CreateDuplicateSettings() {
  auto* group = new QGroupBox("Duplicates Search Settings");
  group->setObjectName("DuplicateSettings");
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(new QLabel("Files or folders are considered the same when they have the same:"));
  const settings::SettingsStore& store = session_.Settings().Store();
  auto check = [&](QCheckBox*& box, const char* name, const QString& text, bool on) {
    box = new QCheckBox(text);
    box->setObjectName(name);
    box->setChecked(store.ReadInteger(kDuplicatesKey, name).value_or(on) != 0);
    layout->addWidget(box);
  };
  check(dupName_, "DuplicateNameCheck", "Name", true);
  check(dupSize_, "DuplicateSizeCheck", "Size", true);
  check(dupDate_, "DuplicateDateCheck", "Date and Time", false);
  check(dupAttr_, "DuplicateAttrCheck", "Attributes", false);
  check(dupArchives_, "DuplicateArchivesCheck", "Don't search for duplicates inside compressed files",
        true);
  // The two archive boxes say the same thing in the two modes: a click on either sets both.
  connect(dupArchives_, &QCheckBox::clicked, forCompressed_, &QCheckBox::setChecked);
  connect(forCompressed_, &QCheckBox::clicked, dupArchives_, &QCheckBox::setChecked);
  return group;
}

void TSearchForm::StoreDuplicateSettings() const {
  settings::SettingsStore& store = session_.Settings().Store();
  for (const QCheckBox* box : {dupName_, dupSize_, dupDate_, dupAttr_, dupArchives_})
    store.WriteInteger(kDuplicatesKey, box->objectName(), box->isChecked() ? 1 : 0);
}

void TSearchForm::UpdateDuplicateSettings() {
  const bool kinds = forFiles_->isChecked() || forFolders_->isChecked() || forDisks_->isChecked();
  for (QCheckBox* box : {dupName_, dupSize_, dupDate_, dupAttr_, dupArchives_}) box->setEnabled(kinds);
}

TDuplicateCriteria TSearchForm::DuplicateCriteria(const TSearchInput& in) const {
  TDuplicateCriteria c;
  c.Keys = {dupName_->isChecked(), dupSize_->isChecked(), dupDate_->isChecked(),
            dupAttr_->isChecked()};
  TSearchInput filter = in;
  filter.skipArchiveMembers = dupArchives_->isChecked();
  c.Filter = FreezeCriteria(filter);
  c.ArchivesAsFiles = !session_.Settings().ArchivesSortCheck;
  return c;
}

}  // namespace search::forms
