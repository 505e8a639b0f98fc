/*
 * Fills a two-line row, moving the channel up when the download has no title.
 */
#include "app/catalogue/downloads/ProgrammeDownloadTableViewCell.h"

#include "core/models/ChannelModelFields.h"
#include "core/models/DownloadModelFields.h"

namespace tavlo::catalogue {

ProgrammeDownloadTableViewCell::ProgrammeDownloadTableViewCell()
{
    SetMinimumHeight(56);
}

void ProgrammeDownloadTableViewCell::Show(const viewmodels::ItemObserver* item)
{
    std::string title;
    std::string channel;
    if (item) {
        if (const auto& download = item->Item())
            title = models::Title(*download).value_or("");
        if (const auto& model = item->Model())
            channel = models::Name(*model).value_or("");
    }
    // Title "News" with channel "One" fills both lines; with no title, "One" takes the first and
    // the second is hidden. A null item blanks both, so a reused row keeps no old text.
    TitleLabel->setText(title.empty() ? channel : title);
    SubtitleLabel->setText(title.empty() ? std::string() : channel);
    SubtitleLabel->setHidden(title.empty() || channel.empty());
}

} // namespace tavlo::catalogue
