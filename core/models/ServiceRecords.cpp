/*
 * Builds the text reference of a ServiceRecordK, naming its type and its Text3 key.
 */
#include "core/models/ServiceRecords.h"

#include "core/models/CompositeReference.h"

namespace tavlo::models {

std::string ServiceRecordK::ReferenceText() const
{
    return CompositeReference::CreateTextReference("ServiceRecordK", Text3);
}

} // namespace tavlo::models
