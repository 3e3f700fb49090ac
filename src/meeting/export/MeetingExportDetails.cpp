#include "meeting/export/MeetingExportDetails.h"

using namespace Qt::StringLiterals;

QJsonObject MeetingExportDetails::toJson() const
{
    return {{"title"_L1, title}, {"participants"_L1, participants}, {"about"_L1, about}};
}

std::optional<MeetingExportDetails> MeetingExportDetails::fromJson(const QJsonObject& object)
{
    const QJsonValue title = object.value("title"_L1);
    const QJsonValue participants = object.value("participants"_L1);
    const QJsonValue about = object.value("about"_L1);
    if (!title.isString() || !participants.isString() || !about.isString())
        return std::nullopt;
    return MeetingExportDetails{
        .title = title.toString(), .participants = participants.toString(), .about = about.toString()};
}
