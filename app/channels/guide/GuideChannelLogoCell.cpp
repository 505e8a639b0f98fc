/*
 * Shows a channel as a coloured tile with initials and lays the logo over them. The constructor
 * builds the views once; SetItem then refills them for each channel, which lets a cell be reused.
 * Initials and tile colour both come from the name, so they are ready at once while the logo is
 * requested from the loader.
 */
#include "app/channels/guide/GuideChannelLogoCell.h"

#include "app/channels/guide/GuideColors.h"
#include "core/models/ChannelModelFields.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/images/ImageLoader.h"

#include <cctype>
#include <functional>

namespace tavlo::channels {
namespace {

constexpr double kTileCornerRadius = 8;

// A muted colour per name, so neighbouring tiles are told apart at a glance.
ui::Color TileColor(const std::string& name)
{
    static const ui::Color kColors[] = {
        ui::Color::rgba8(58, 82, 122), ui::Color::rgba8(112, 64, 96),
        ui::Color::rgba8(52, 104, 92), ui::Color::rgba8(124, 86, 48),
        ui::Color::rgba8(78, 70, 130), ui::Color::rgba8(120, 58, 58)};
    const std::size_t count = sizeof(kColors) / sizeof(kColors[0]);
    // The same name gets the same colour for the whole run, but with six colours two names can
    // share one.
    return kColors[std::hash<std::string>{}(name) % count];
}

bool IsWordCharacter(unsigned char c)
{
    // Bytes from 0x80 up belong to multi-byte UTF-8 characters and count as letters, so an
    // accented letter doesn't end a word. The unsigned parameter matters, as isalnum is undefined
    // for negative values other than EOF.
    return std::isalnum(c) || c >= 0x80;
}

} // namespace

GuideChannelLogoCell::GuideChannelLogoCell()
{
    const auto& colors = GuideColors::Current();
    setBackgroundColor(colors.BackgroundColor);
    contentView().setBackgroundColor(colors.BackgroundColor);
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    separatorInset = {0, 0, 0, 0};
    tile_ = std::make_shared<ui::View>();
    tile_->layer().setCornerRadius(kTileCornerRadius);
    tile_->setClipsToBounds(true);
    initials_ = std::make_shared<ui::Label>();
    initials_->setTextAlignment(ui::TextAlignment::Center);
    initials_->setTextColor(ui::Color::white());
    initials_->setFont(ui::Font::systemFont(15, ui::FontWeight::Bold));
    initials_->setAdjustsFontSizeToFitWidth(true);
    initials_->setMinimumScaleFactor(0.6);
    logo_ = std::make_shared<ui::ImageView>();
    logo_->setContentMode(ui::ContentMode::ScaleAspectFit);
    // The initials go in first so that the logo, added after them, lies on top.
    tile_->addSubview(initials_);
    tile_->addSubview(logo_);
    contentView().addSubview(tile_);
}

std::string GuideChannelLogoCell::Initials(const std::string& name)
{
    std::string initials;
    std::size_t i = 0;
    // Takes one whole UTF-8 character starting at `at`.
    auto take = [&](std::size_t at) {
        // Continuation bytes have the form 10xxxxxx; stopping at the first other byte keeps a
        // two-byte letter such as "é" whole.
        std::size_t end = at + 1;
        while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            ++end;
        initials += name.substr(at, end - at);
        return end;
    };
    int words = 0;
    // Each round skips separators, takes one character and skips the rest of the word: "ČT 24"
    // gives "Č2". A name without word characters gives an empty string.
    while (i < name.size() && words < 2) {
        while (i < name.size() && !IsWordCharacter(static_cast<unsigned char>(name[i])))
            ++i;
        if (i >= name.size())
            break;
        i = take(i);
        ++words;
        while (i < name.size() && IsWordCharacter(static_cast<unsigned char>(name[i])))
            ++i;
    }
    // The scan has already passed the word, so its start is looked up again. "Arte" gives "AR",
    // while "E!" stays "E" because "!" is no word character.
    if (words == 1) {
        // One word: its second character joins the first.
        std::size_t start = 0;
        while (start < name.size() && !IsWordCharacter(static_cast<unsigned char>(name[start])))
            ++start;
        std::size_t second = start + 1;
        while (second < name.size() && (static_cast<unsigned char>(name[second]) & 0xC0) == 0x80)
            ++second;
        if (second < name.size() && IsWordCharacter(static_cast<unsigned char>(name[second])))
            take(second);
    }
    for (auto& c : initials)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return initials;
}

void GuideChannelLogoCell::SetItem(const std::shared_ptr<viewmodels::ChannelItemViewModel>& item,
                                   ui::ImageLoader* loader)
{
    const auto model = item ? item->Model() : nullptr;
    const std::string name = model ? models::Name(*model).value_or("") : "";
    initials_->setText(Initials(name));
    tile_->setBackgroundColor(TileColor(name));
    // A reused cell still holds the former channel's logo; clearing it and cancelling its request
    // keeps that logo off the new channel.
    logo_->setImage(nullptr);
    if (loader) {
        loader->cancelRequest(*logo_);
        const auto picture = item ? item->Picture() : std::string();
        if (!picture.empty())
            loader->setImage(logo_, picture);
    }
}

void GuideChannelLogoCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const ui::Rect area = contentView().bounds().insetBy(kInset, kInset);
    tile_->setFrame(area);
    // Both frames derive from the tile's bounds, so the tile must be placed first.
    initials_->setFrame(tile_->bounds().insetBy(4, 4));
    logo_->setFrame(tile_->bounds());
}

} // namespace tavlo::channels
